// A dialog as an in-memory DLGTEMPLATE: pure bytes, no window.
#pragma once

#include <cstdint>
#include <vector>

namespace qz {

// Window class atoms of a dialog item.
constexpr std::uint16_t kButtonClass = 0x0080;
constexpr std::uint16_t kEditClass = 0x0081;
constexpr std::uint16_t kStaticClass = 0x0082;
constexpr std::uint16_t kListBoxClass = 0x0083;

// The Win32 styles our layouts use, under their Win32 names so that a layout reads like a
// resource script. No file that includes <windows.h> includes this header.
namespace styles {
constexpr std::uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000, WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000, WS_TABSTOP = 0x00010000;
constexpr std::uint32_t DS_MODALFRAME = 0x80, DS_SETFONT = 0x40, DS_CENTER = 0x800;
constexpr std::uint32_t LBS_NOTIFY = 0x1, LBS_NOINTEGRALHEIGHT = 0x100;
constexpr std::uint32_t BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1;
constexpr std::uint32_t ES_MULTILINE = 0x4, ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80;
constexpr std::uint32_t ES_NOHIDESEL = 0x100, ES_READONLY = 0x800;
constexpr std::uint32_t SS_LEFT = 0x0, SS_NOPREFIX = 0x80;
constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x200;
}  // namespace styles

struct DialogItem {
  std::uint32_t style;
  std::uint32_t extendedStyle;
  std::int16_t x, y, width, height;  // dialog units
  std::uint16_t id;
  std::uint16_t windowClass;  // atom
  const char* text;           // ASCII
};

struct DialogLayout {
  std::uint32_t style;  // DS_SETFONT included
  std::uint32_t extendedStyle;
  std::int16_t x, y, width, height;
  const char* caption;
  std::uint16_t pointSize;
  const char* font;
  const DialogItem* items;
  std::uint16_t itemCount;
};

// The template's bytes: header, caption, font, then each item DWORD-aligned.
std::vector<std::uint8_t> BuildDialogTemplate(const DialogLayout& layout);

}  // namespace qz
