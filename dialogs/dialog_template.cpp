/*
 * Serialises a DialogLayout into the bytes Windows reads as a dialog template. BuildDialogTemplate
 * and WriteItem append to one TemplateWriter, whose buffer is moved out at the end. The fields
 * carry no tags, so the order of the calls is the format.
 */
#include "dialogs/dialog_template.h"

namespace qz {
namespace {

class TemplateWriter {
 public:
  // Low byte first: 0x1234 is stored as 34 12.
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
  // The leading 0xFFFF says that an atom follows instead of a class name.
  void Atom(std::uint16_t atom) {
    Word(0xFFFF);
    Word(atom);
  }
  // Counts from the buffer's start: 30 bytes are padded to 32, and 32 stay as they are.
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
  // Windows expects these two fields only with DS_SETFONT; written without it, they would be read
  // as the start of the first item.
  if (layout.style & styles::DS_SETFONT) {
    out.Word(layout.pointSize);
    out.String(layout.font);
  }
  for (std::uint16_t i = 0; i < layout.itemCount; ++i) WriteItem(out, layout.items[i]);
  return out.Take();
}

}  // namespace qz
