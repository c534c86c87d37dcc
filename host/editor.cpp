#include "host/editor.h"

#include <cstring>

#include "host/context.h"
#include "host/edit_range.h"
#include "host/messages.h"

namespace qz {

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

std::size_t EditorGetLine(std::int32_t line, char* buffer) {
  // Zero-filled before every GETLINE: a line the editor does not write reads as empty.
  std::memset(buffer, 0, kLineBufferSize);
  sys::SendMessage(GetActiveEditor(), GETLINE, static_cast<sys::WParam>(static_cast<std::uint32_t>(line)),
                   reinterpret_cast<sys::LParam>(buffer));
  const char* end = static_cast<const char*>(std::memchr(buffer, 0, kLineBufferSize));
  return end ? end - buffer : kLineBufferSize;  // a full buffer without a zero: all of it
}

std::int32_t EditorReplaceLine(std::int32_t line, const char* text) {
  EditRange range{line, 0, line, kLineEndColumn, 0};
  sys::LResult result = sys::SendMessage(GetActiveEditor(), REPLACETEXT,
                                         reinterpret_cast<sys::WParam>(&range),
                                         reinterpret_cast<sys::LParam>(text));
  return static_cast<std::int32_t>(result);
}

}  // namespace qz
