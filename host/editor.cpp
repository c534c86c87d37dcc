#include "host/editor.h"

#include <cstring>

#include "host/context.h"
#include "host/edit_range.h"
#include "host/line_blocks.h"
#include "host/messages.h"

namespace qz {
namespace {

int linesInUse = 0;  // reads whose text is still needed; the next read goes one block deeper

}  // namespace

LineInUse::LineInUse() { ++linesInUse; }
LineInUse::~LineInUse() { --linesInUse; }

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
  char* block = LineBlockAt(linesInUse);
  if (!block) return std::string_view();  // no room: nothing may be copied anywhere
  // Only the bytes we read are zero-filled before every GETLINE: a line the editor does not
  // write reads as empty, and what lies behind them is never read.
  std::memset(block, 0, kLineBufferSize);
  sys::SendMessage(GetActiveEditor(), GETLINE, static_cast<sys::WParam>(static_cast<std::uint32_t>(line)),
                   reinterpret_cast<sys::LParam>(block));
  const char* end = static_cast<const char*>(std::memchr(block, 0, kLineBufferSize));
  if (end) return std::string_view(block, end - block);
  if (block[kLineBufferSize]) ForgetLongLine(block);  // copied past what we read: pages go back
  return std::string_view(block, kLineBufferSize);  // no zero: all of it
}

std::int32_t EditorReplaceLine(std::int32_t line, const char* text) {
  EditRange range{line, 0, line, kLineEndColumn, 0};
  sys::LResult result = sys::SendMessage(GetActiveEditor(), REPLACETEXT,
                                         reinterpret_cast<sys::WParam>(&range),
                                         reinterpret_cast<sys::LParam>(text));
  return static_cast<std::int32_t>(result);
}

}  // namespace qz
