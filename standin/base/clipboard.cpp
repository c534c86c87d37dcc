/*
 * Reads and replaces the clipboard's text through a scoped OpenedClipboard, so the clipboard is
 * closed again on return. If it could not be opened, writing gives false and reading gives no
 * value.
 */
#include "standin/base/clipboard.h"

#include <cstring>

namespace qzhost {

bool OpenedClipboard::Put(UINT format, const void* bytes, std::size_t size) const {
  if (!open_) return false;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return false;
  void* p = GlobalLock(block);
  if (p) {
    std::memcpy(p, bytes, size);
    GlobalUnlock(block);
    if (SetClipboardData(format, block)) return true;
  }
  GlobalFree(block);  // not taken: still ours
  return false;
}

bool OpenedClipboard::PutText(const std::string& text) const {
  // The extra byte is the terminating zero: "abc" puts 4 bytes.
  return Put(CF_TEXT, text.c_str(), text.size() + 1);
}

std::optional<std::string> OpenedClipboard::Text() const {
  if (!open_) return std::nullopt;
  HANDLE data = GetClipboardData(CF_TEXT);
  const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  if (!text) return std::nullopt;
  // Copied while locked, because the block still belongs to the clipboard.
  std::string copy = text;
  GlobalUnlock(data);
  return copy;
}

bool ReplaceClipboardText(HWND owner, const std::string& text) {
  OpenedClipboard clipboard(owner);
  // Emptying comes first, since it also makes the opener the clipboard's owner.
  clipboard.Empty();
  return clipboard.PutText(text);
}

std::optional<std::string> ClipboardText(HWND owner) {
  if (!IsClipboardFormatAvailable(CF_TEXT)) return std::nullopt;  // no need to open it
  return OpenedClipboard(owner).Text();
}

}  // namespace qzhost
