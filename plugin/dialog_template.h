// The chooser dialog as an in-memory DLGTEMPLATE: pure bytes, no window.
#pragma once

#include <cstdint>
#include <vector>

namespace qz {

// Ids of the chooser's controls and of its Escape command.
constexpr int kScriptListId = 100;
constexpr int kRunButtonId = 1;  // IDOK, so Enter presses it
constexpr int kCancelButtonId = 105;
constexpr int kEscapeCommand = 200;

// Window class atoms of a dialog item.
constexpr std::uint16_t kButtonClass = 0x0080;
constexpr std::uint16_t kListBoxClass = 0x0083;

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

// The chooser: a list box above "Run!" and "Cancel".
std::vector<std::uint8_t> ChooserTemplate();

}  // namespace qz
