#include "plugin/dialog_template.h"

namespace qz {
namespace {

// Window and control styles of the chooser.
constexpr std::uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000, WS_HSCROLL = 0x00100000, WS_TABSTOP = 0x00010000;
constexpr std::uint32_t DS_MODALFRAME = 0x80, DS_SETFONT = 0x40, DS_CENTER = 0x800;
// LBS_NOINTEGRALHEIGHT keeps the list box at its exact height instead of shrinking it to whole
// rows: it ends at 2 + 67 = 69, two units above the buttons at 71.
constexpr std::uint32_t LBS_NOTIFY = 0x1, LBS_NOINTEGRALHEIGHT = 0x100;
constexpr std::uint32_t BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1;
constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x200;

constexpr std::uint32_t kControl = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Creation order is tab order: the list box first, so it takes the focus.
constexpr DialogItem kChooserItems[] = {
    {kControl | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE,
     2, 2, 134, 67, kScriptListId, kListBoxClass, ""},
    {kControl | BS_DEFPUSHBUTTON, 0, 3, 71, 53, 15, kRunButtonId, kButtonClass, "Run!"},
    {kControl | BS_PUSHBUTTON, 0, 83, 71, 53, 15, kCancelButtonId, kButtonClass, "Cancel"},
};

// No WS_SYSMENU: the dialog has no system menu and no close box.
constexpr DialogLayout kChooserLayout = {
    WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT, 0, 0, 0, 140, 89,
    "Choose Lua script", 8, "MS Sans Serif", kChooserItems, 3,
};

class TemplateWriter {
 public:
  void Word(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void Dword(std::uint32_t value) {
    Word(static_cast<std::uint16_t>(value));
    Word(static_cast<std::uint16_t>(value >> 16));
  }
  void Short(std::int16_t value) { Word(static_cast<std::uint16_t>(value)); }
  void Box(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height) {
    for (std::int16_t value : {x, y, width, height}) Short(value);
  }
  void String(const char* text) {  // UTF-16, zero-terminated; our texts are ASCII
    for (const char* c = text; *c; ++c) Word(static_cast<unsigned char>(*c));
    Word(0);
  }
  void Atom(std::uint16_t atom) {
    Word(0xFFFF);
    Word(atom);
  }
  void AlignToDword() {
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

void WriteItem(TemplateWriter& out, const DialogItem& item) {
  out.AlignToDword();
  out.Dword(item.style);
  out.Dword(item.extendedStyle);
  out.Box(item.x, item.y, item.width, item.height);
  out.Word(item.id);
  out.Atom(item.windowClass);
  out.String(item.text);
  out.Word(0);  // no creation data
}

}  // namespace

std::vector<std::uint8_t> BuildDialogTemplate(const DialogLayout& layout) {
  TemplateWriter out;
  out.Dword(layout.style);
  out.Dword(layout.extendedStyle);
  out.Word(layout.itemCount);
  out.Box(layout.x, layout.y, layout.width, layout.height);
  out.Word(0);  // no menu
  out.Word(0);  // the standard dialog class
  out.String(layout.caption);
  if (layout.style & DS_SETFONT) {
    out.Word(layout.pointSize);
    out.String(layout.font);
  }
  for (std::uint16_t i = 0; i < layout.itemCount; ++i) WriteItem(out, layout.items[i]);
  return out.Take();
}

std::vector<std::uint8_t> ChooserTemplate() { return BuildDialogTemplate(kChooserLayout); }

}  // namespace qz
