// The system clipboard as the stand-in host uses it: for the user's copy and paste, for a
// case's clipboard at the start and for the log at the end.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace qzhost {

// The clipboard, opened for one operation and closed when the scope ends, so that no path
// leaves it open for the plug-in's next call.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != 0) {}
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;

  bool open() const { return open_; }
  bool Empty() const { return open_ && EmptyClipboard(); }
  // Puts a copy of the bytes in the format; the clipboard owns the block once it took it.
  bool Put(UINT format, const void* bytes, std::size_t size) const;
  bool PutText(const std::string& text) const;  // CF_TEXT, zero-terminated
  std::optional<std::string> Text() const;       // CF_TEXT up to its zero, if it holds text

 private:
  bool open_;
};

// The clipboard emptied and given the text, in one operation.
bool ReplaceClipboardText(HWND owner, const std::string& text);
std::optional<std::string> ClipboardText(HWND owner);

}  // namespace qzhost
