#include "host/editor.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <utility>

#include "host/context.h"
#include "host/edit_range.h"
#include "host/line_blocks.h"
#include "host/messages.h"

namespace qz {
namespace {

int linesInUse = 0;  // reads whose text is still needed; the next read goes one block deeper

// An end of a range, wide enough that no bound overflows.
struct Place {
  std::int64_t line, column;
};

bool Before(Place a, Place b) { return a.line < b.line || (a.line == b.line && a.column < b.column); }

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
  // Copied past what we read, a zero byte in the line or not: the pages behind go back.
  if (block[kLineBufferSize]) ForgetLongLine(block);
  const char* end = static_cast<const char*>(std::memchr(block, 0, kLineBufferSize));
  if (end) return std::string_view(block, end - block);
  return std::string_view(block, kLineBufferSize);  // no zero: all of it
}

std::int32_t EditorReplaceLine(std::int32_t line, const char* text) {
  return EditorReplaceText(EditRange{line, 0, line, kLineEndColumn, 0}, text);
}

std::optional<EditRange> EditorGetSelection() {
  sys::Window editor = GetActiveEditor();
  if (!editor) return std::nullopt;  // no active document?
  EditRange range;
  sys::SendMessage(editor, GETSEL, 0, reinterpret_cast<sys::LParam>(&range));
  return range;
}

void EditorSetSelection(const EditRange& range) {
  EditRange sent = range;  // the editor may write to it, the caller's stays as it was
  sys::SendMessage(GetActiveEditor(), SETSEL, 1, reinterpret_cast<sys::LParam>(&sent));
}

std::int32_t EditorGetLineCount() { return EditorSend(GETLINECOUNT, 0, 0); }

LineSpan SpanOf(const EditRange& range, std::int32_t lineCount) {
  Place from{range.startLine, range.startColumn}, to{range.endLine, range.endColumn};
  if (Before(to, from)) std::swap(from, to);
  std::int64_t last = std::int64_t{lineCount} - 1;
  if (from.line < 0) from = Place{0, 0};            // before the first line: from its start
  if (to.line > last) to = Place{last, INT64_MAX};  // past the last line: to its end
  return LineSpan{from.line, to.line, std::max<std::int64_t>(from.column, 0), to.column};
}

std::int32_t EditorReplaceText(const EditRange& range, const char* text) {
  EditRange sent = range;
  return EditorSend(REPLACETEXT, reinterpret_cast<sys::WParam>(&sent),
                    reinterpret_cast<sys::LParam>(text));
}

std::int32_t EditorSend(unsigned message, sys::WParam wParam, sys::LParam lParam) {
  return static_cast<std::int32_t>(sys::SendMessage(GetActiveEditor(), message, wParam, lParam));
}

sys::Window EditorBeginUndo() {
  sys::Window editor = GetActiveEditor();
  sys::SendMessage(editor, EXECUTECMD, BEGINUNDO, 0);
  return editor;
}

void EditorEndUndo(sys::Window editor) { sys::SendMessage(editor, EXECUTECMD, ENDUNDO, 0); }

}  // namespace qz
