// Access to the editor of the host's active document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "host/edit_range.h"
#include "platform/system.h"

namespace qz {

struct Caret {
  std::int32_t line = 0;
  std::int32_t column = 0;
};

sys::Window GetActiveMdiChild();
sys::Window GetActiveEditor();  // 0 when no document is active

Caret EditorGetSel();
// The line's text, at most kLineBufferSize bytes: all of them when the editor left no zero
// there. It lies in a line block and is valid until the next EditorGetLine, or, while a
// LineInUse lives, until it ends. The empty text, with no GETLINE sent, when there is no
// memory for a block.
std::string_view EditorGetLine(std::int32_t line);

// Keeps the last line read as it is while Lua runs: the collector may run a finalizer that
// reads another line (a push can), and that read then goes to a block of its own.
class LineInUse {
 public:
  LineInUse();
  ~LineInUse();
  LineInUse(const LineInUse&) = delete;
  LineInUse& operator=(const LineInUse&) = delete;
};
std::int32_t EditorReplaceLine(std::int32_t line, const char* text);

// The editor library's access. Each looks up the active editor right before its message,
// but for EditorEndUndo, which closes the step where it was opened.
std::optional<EditRange> EditorGetSelection();  // as GETSEL fills it; none without a document
void EditorSetSelection(const EditRange& range);  // SETSEL; the caret goes to the start
std::int32_t EditorGetLineCount();

// A range put in order and kept inside a text of lineCount lines: lines first to last, from
// column `from` of the first to column `to` of the last (columns past a line's end mean its
// end). No lines when it lies outside the text.
struct LineSpan {
  std::int64_t first, last;
  std::int64_t from, to;
  bool Empty() const { return first > last; }
};
LineSpan SpanOf(const EditRange& range, std::int32_t lineCount);
std::int32_t EditorReplaceText(const EditRange& range, const char* text);
std::int32_t EditorSend(unsigned message, sys::WParam wParam, sys::LParam lParam);

// BEGINUNDO to the active editor; gives that editor, so that its ENDUNDO goes to the same one
// whichever document is active by then.
sys::Window EditorBeginUndo();
void EditorEndUndo(sys::Window editor);

}  // namespace qz
