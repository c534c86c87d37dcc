// The commands that move the caret, the selection or the view, and those that set a
// bookmark, a switch or the repeat count.
#include <algorithm>
#include <iterator>

#include "standin/model/command_functions.h"

namespace qzhost {
namespace {

int ByLines(TextBuffer& b, int lines, bool extend) {
  b.SetCaretLine(b.caret().line + lines, extend);
  return 1;
}

// A page keeps one line of the last in view; paging down stops scrolling once the last
// line is in view.
int ByPage(TextBuffer& b, int direction, bool extend) {
  const View& v = b.view();
  // 20 rows give a step of 19; the floor of 1 keeps paging going in a view of one row or none.
  int step = std::max(1, v.rows - 1);
  int top = direction < 0 ? v.top - step : std::min(v.top + step, std::max(v.top, b.LineCount() - v.rows));
  b.SetTop(top);
  return ByLines(b, direction * step, extend);
}

int LastLineInView(const TextBuffer& b) {
  return std::min(b.view().top + b.view().rows, b.LineCount()) - 1;
}

int ToViewColumn(TextBuffer& b, int viewColumn) {
  int line = b.caret().line;
  b.SetCaret({line, b.BufferColumn(line, viewColumn)});
  return 1;
}

int JumpTo(TextBuffer& b, int line) {
  b.SetCaret({line, 0});
  return 1;
}

int SetOvertype(TextBuffer& b, bool on) {
  b.settings().overtype = on;
  return 1;
}

}  // namespace

void SelectedLines(const TextBuffer& b, int* first, int* last) {
  Position start = b.SelectionStart(), end = b.SelectionEnd();
  *first = start.line;
  *last = end.line > start.line && end.column == 0 ? end.line - 1 : end.line;
}

// The start of the next line takes the line break into the selection; the last line has no break
// after it, so its own end serves.
Position BehindLine(const TextBuffer& b, int line) {
  return line + 1 < b.LineCount() ? Position{line + 1, 0} : LineEnd(b, {line, 0});
}

// SetSelection takes the caret first, then the anchor: the caret lands behind the last line and
// the anchor at the start of the first.
void SelectLines(TextBuffer& b, int first, int last) { b.SetSelection(BehindLine(b, last), {first, 0}); }

int LineUp(TextBuffer& b, const CommandContext&) { return ByLines(b, -1, false); }
int LineUpExtend(TextBuffer& b, const CommandContext&) { return ByLines(b, -1, true); }
int LineDown(TextBuffer& b, const CommandContext&) { return ByLines(b, 1, false); }
int LineDownExtend(TextBuffer& b, const CommandContext&) { return ByLines(b, 1, true); }
int PageUp(TextBuffer& b, const CommandContext&) { return ByPage(b, -1, false); }
int PageUpExtend(TextBuffer& b, const CommandContext&) { return ByPage(b, -1, true); }
int PageDown(TextBuffer& b, const CommandContext&) { return ByPage(b, 1, false); }
int PageDownExtend(TextBuffer& b, const CommandContext&) { return ByPage(b, 1, true); }

int WindowStart(TextBuffer& b, const CommandContext&) {
  b.SetCaretLine(b.view().top, false);
  return 1;
}

int WindowEnd(TextBuffer& b, const CommandContext&) {
  b.SetCaretLine(LastLineInView(b), false);
  return 1;
}

int WindowLeftEdge(TextBuffer& b, const CommandContext&) { return ToViewColumn(b, b.view().left); }

int WindowRightEdge(TextBuffer& b, const CommandContext&) {
  return ToViewColumn(b, b.view().left + b.view().columns - 1);
}

// The view's commands scroll it alone; the caret stays where it is, in view or not.
int ScrollUp(TextBuffer& b, const CommandContext&) {
  b.SetTop(b.view().top - 1);
  return 1;
}

int ScrollDown(TextBuffer& b, const CommandContext&) {
  b.SetTop(b.view().top + 1);
  return 1;
}

int ScrollLeft(TextBuffer& b, const CommandContext&) {
  b.SetLeft(b.view().left - 1);
  return 1;
}

int ScrollRight(TextBuffer& b, const CommandContext&) {
  b.SetLeft(b.view().left + 1);
  return 1;
}

int ScrollCaretToTop(TextBuffer& b, const CommandContext&) {
  b.SetTop(b.caret().line);
  return 1;
}

int ScrollCaretToCenter(TextBuffer& b, const CommandContext&) {
  b.SetTop(b.caret().line - b.view().rows / 2);
  return 1;
}

int ScrollCaretToBottom(TextBuffer& b, const CommandContext&) {
  b.SetTop(b.caret().line - b.view().rows + 1);
  return 1;
}

int SelectLine(TextBuffer& b, const CommandContext&) {
  int first, last;
  // A selection over several lines grows to whole lines. Run again, the command keeps the same
  // lines, as a caret at column 0 of the next line does not count that line in.
  SelectedLines(b, &first, &last);
  SelectLines(b, first, last);
  return 1;
}

// The paragraph of the caret's line, or the next one below a blank line.
int SelectParagraph(TextBuffer& b, const CommandContext&) {
  int line = b.caret().line, count = b.LineCount();
  while (line < count && IsBlankLine(b, line)) ++line;
  if (line == count) return 1;  // only blank lines below: nothing to select
  int first = line, last = line;
  while (first > 0 && !IsBlankLine(b, first - 1)) --first;
  while (last + 1 < count && !IsBlankLine(b, last + 1)) ++last;
  SelectLines(b, first, last);
  return 1;
}

int SelectAll(TextBuffer& b, const CommandContext&) {
  b.SetSelection(b.End(), {0, 0});
  return 1;
}

int SwapAnchor(TextBuffer& b, const CommandContext&) {
  b.SetSelection(b.anchor(), b.caret());
  return 1;
}

int ClearSelection(TextBuffer& b, const CommandContext&) {
  b.SetCaret(b.caret());
  return 1;
}

int BookmarkToggle(TextBuffer& b, const CommandContext&) {
  int line = b.caret().line;
  b.SetBookmark(line, !b.Bookmarks().count(line));
  return 1;
}

// Next and previous go round: past the last bookmark comes the first.
int BookmarkNext(TextBuffer& b, const CommandContext&) {
  const std::set<int>& marks = b.Bookmarks();
  if (marks.empty()) return 0;
  auto next = marks.upper_bound(b.caret().line);
  return JumpTo(b, next != marks.end() ? *next : *marks.begin());
}

int BookmarkPrevious(TextBuffer& b, const CommandContext&) {
  const std::set<int>& marks = b.Bookmarks();
  if (marks.empty()) return 0;
  auto at = marks.lower_bound(b.caret().line);
  return JumpTo(b, at != marks.begin() ? *std::prev(at) : *marks.rbegin());
}

int BookmarkFirst(TextBuffer& b, const CommandContext&) {
  return b.Bookmarks().empty() ? 0 : JumpTo(b, *b.Bookmarks().begin());
}

int BookmarkLast(TextBuffer& b, const CommandContext&) {
  return b.Bookmarks().empty() ? 0 : JumpTo(b, *b.Bookmarks().rbegin());
}

int BookmarkClearAll(TextBuffer& b, const CommandContext&) {
  b.ClearBookmarks();
  return 1;
}

int OvertypeToggle(TextBuffer& b, const CommandContext&) { return SetOvertype(b, !b.settings().overtype); }
int OvertypeOn(TextBuffer& b, const CommandContext&) { return SetOvertype(b, true); }
int OvertypeOff(TextBuffer& b, const CommandContext&) { return SetOvertype(b, false); }

// The argument is the count; below 1 it is refused, above the limit it is the limit.
int SetRepeatCount(TextBuffer& b, const CommandContext& c) {
  if (c.argument < 1) return 0;
  // The limit is applied at the argument's full width, since narrowing first could turn a huge
  // count into a small or negative one.
  b.SetRepeatCount(static_cast<int>(std::min<std::intptr_t>(c.argument, kRepeatLimit)));
  return 1;
}

int AppendNextCut(TextBuffer& b, const CommandContext&) {
  b.AppendNextCut();
  return 1;
}

int Undo(TextBuffer& b, const CommandContext&) { return b.Undo(); }
int Redo(TextBuffer& b, const CommandContext&) { return b.Redo(); }

// The step stays open after the command returns, so later edits join it until the matching
// EndUndo.
int BeginUndo(TextBuffer& b, const CommandContext&) {
  b.BeginUndo();
  return 1;
}

int EndUndo(TextBuffer& b, const CommandContext&) {
  b.EndUndo();
  return 1;
}

}  // namespace qzhost
