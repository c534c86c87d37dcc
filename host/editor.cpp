#include "host/editor.h"

#include <cstring>

#include "host/context.h"
#include "host/edit_range.h"
#include "host/messages.h"

namespace qz {
namespace {

// GETLINE carries no size and an editor may copy the whole line, however long: behind the
// bytes we read lies room for a line of up to 1 MiB and its zero, so that such a copy
// overwrites nothing of ours. Static, as no stack of the host's thread should hold a MiB.
char lineBlock[kLineBufferSize + kLineGuardSize];

}  // namespace

sys::Window GetActiveMdiChild() {
  return static_cast<sys::Window>(sys::SendMessage(hostContext.hwndMdiClient, MDIGETACTIVE, 0, 0));
}

sys::Window GetActiveEditor() {
  sys::Window child = GetActiveMdiChild();
  return child ? sys::GetDlgItem(child, kEditorControlId) : 0;  // no active document?
}

Caret EditorGetSel() {
  EditRange range;
  sys::SendMessage(GetActiveEditor(), GETSEL, 0, reinterpret_cast<sys::LParam>(&range));
  return Caret{range.startLine, range.startColumn};
}

std::string_view EditorGetLine(std::int32_t line) {
  // Only the bytes we read are zero-filled before every GETLINE: a line the editor does not
  // write reads as empty, and the guard area behind them is never read.
  std::memset(lineBlock, 0, kLineBufferSize);
  sys::SendMessage(GetActiveEditor(), GETLINE, static_cast<sys::WParam>(static_cast<std::uint32_t>(line)),
                   reinterpret_cast<sys::LParam>(lineBlock));
  const char* end = static_cast<const char*>(std::memchr(lineBlock, 0, kLineBufferSize));
  return std::string_view(lineBlock, end ? end - lineBlock : kLineBufferSize);  // no zero: all of it
}

std::int32_t EditorReplaceLine(std::int32_t line, const char* text) {
  EditRange range{line, 0, line, kLineEndColumn, 0};
  sys::LResult result = sys::SendMessage(GetActiveEditor(), REPLACETEXT,
                                         reinterpret_cast<sys::WParam>(&range),
                                         reinterpret_cast<sys::LParam>(text));
  return static_cast<std::int32_t>(result);
}

}  // namespace qz
