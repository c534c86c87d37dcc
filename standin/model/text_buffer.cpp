#include "standin/model/text_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/messages.h"
#include "standin/model/editor_commands.h"

namespace qzhost {
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

void TextBuffer::SetText(const std::string& text) {
  lines_ = SplitLines(text);
  caret_ = anchor_ = Position{};
  history_.Clear();
  bookmarks_.clear();
  modified_ = false;
  view_.top = view_.left = 0;
}

std::string TextBuffer::Text() const { return TextBetween({0, 0}, End()); }

Position TextBuffer::End() const {
  int last = LineCount() - 1;
  return {last, static_cast<int>(lines_[last].size())};
}

Position TextBuffer::Clamp(Position p) const {
  p.line = std::clamp(p.line, 0, LineCount() - 1);
  p.column = std::clamp(p.column, 0, static_cast<int>(lines_[p.line].size()));
  return p;
}

void TextBuffer::SetCaret(Position caret, bool keepAnchor) {
  caret_ = Clamp(caret);
  if (!keepAnchor) anchor_ = caret_;
}

void TextBuffer::SetSelection(Position caret, Position anchor) {
  caret_ = Clamp(caret);
  anchor_ = Clamp(anchor);
}

void TextBuffer::SetCaretLine(int line, bool keepAnchor) {
  if (caret_ != goalFrom_) goalColumn_ = ViewColumn(caret_.line, caret_.column);
  line = std::clamp(line, 0, LineCount() - 1);
  SetCaret({line, BufferColumn(line, goalColumn_)}, keepAnchor);
  goalFrom_ = caret_;
}

int TextBuffer::CopyLine(int line, char* buffer, std::size_t size, LongLine longLine) const {
  if (!HasLine(line) || size == 0) return -1;
  const std::string& text = lines_[line];
  if (longLine == LongLine::kWhole) {
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
  }
  std::size_t room = longLine == LongLine::kFillNoZero ? size : size - 1;
  std::size_t n = std::min(text.size(), room);
  std::memcpy(buffer, text.data(), n);
  if (n < size) buffer[n] = '\0';
  return static_cast<int>(n);
}

bool TextBuffer::Replace(Position start, Position end, const std::string& text) {
  if (settings_.readOnly) return false;
  BeginUndo();
  bool replaced = ReplaceInStep(start, end, text);
  EndUndo();
  return replaced;
}

bool TextBuffer::ReplaceInStep(Position start, Position end, const std::string& text) {
  if (end < start) std::swap(start, end);
  // A start outside the text replaces nothing: clamped, a bad line number would hit line 0.
  if (!HasLine(start.line)) return false;
  if (end.line >= LineCount()) end = End();  // past the last line: its end
  start = Clamp(start);
  end = Clamp(end);
  if (end < start) end = start;
  std::string tail = lines_[end.line].substr(end.column);
  std::vector<std::string> pieces = SplitLines(text);
  pieces.front() = lines_[start.line].substr(0, start.column) + pieces.front();
  Position after{start.line + static_cast<int>(pieces.size()) - 1,
                 static_cast<int>(pieces.back().size())};
  pieces.back() += tail;
  Splice(start.line, end.line - start.line + 1, std::move(pieces));
  caret_ = anchor_ = after;
  return true;
}

bool TextBuffer::ReplaceLines(int first, int count, std::vector<std::string> with) {
  if (settings_.readOnly) return false;
  first = std::clamp(first, 0, LineCount());
  count = std::clamp(count, 0, LineCount() - first);
  if (count == LineCount() && with.empty()) with.emplace_back();  // a text has a line
  BeginUndo();
  Splice(first, count, std::move(with));
  SetSelection(caret_, anchor_);  // before the step ends, so that a redo puts it back inside
  EndUndo();
  return true;
}

void TextBuffer::Splice(int first, int count, std::vector<std::string> with) {
  auto from = lines_.begin() + first;
  if (std::equal(from, from + count, with.begin(), with.end())) return;  // no change, no step
  LineChange change{first, {from, from + count}, std::move(with)};
  Apply(change, true);
  history_.Record(std::move(change));
}

void TextBuffer::Apply(const LineChange& change, bool forward) {
  const std::vector<std::string>& gone = forward ? change.removed : change.inserted;
  const std::vector<std::string>& come = forward ? change.inserted : change.removed;
  auto at = lines_.begin() + change.line;
  lines_.erase(at, at + static_cast<long>(gone.size()));
  lines_.insert(lines_.begin() + change.line, come.begin(), come.end());
  MoveBookmarks(change, forward);
  SetTop(view_.top);  // the view stays on the text when its end goes
  modified_ = true;
}

// A bookmark below the change moves with its line; one inside stays where a line still
// is, and goes with the lines that went.
void TextBuffer::MoveBookmarks(const LineChange& change, bool forward) {
  int gone = static_cast<int>((forward ? change.removed : change.inserted).size());
  int come = static_cast<int>((forward ? change.inserted : change.removed).size());
  std::set<int> moved;
  for (int line : bookmarks_) {
    if (line >= change.line + gone) moved.insert(line - gone + come);
    else if (line < change.line + come) moved.insert(line);
  }
  bookmarks_ = std::move(moved);
}

void TextBuffer::BeginUndo() { history_.Begin(Marks()); }

void TextBuffer::EndUndo() { history_.End(Marks()); }

bool TextBuffer::Undo() {
  history_.EndAll(Marks());
  if (settings_.readOnly) return false;
  const UndoStep* step = history_.Undo();
  if (!step) return false;
  for (auto change = step->changes.rbegin(); change != step->changes.rend(); ++change)
    Apply(*change, false);
  SetSelection(step->before.caret, step->before.anchor);
  ScrollToCaret();
  return true;
}

bool TextBuffer::Redo() {
  history_.EndAll(Marks());
  if (settings_.readOnly) return false;
  const UndoStep* step = history_.Redo();
  if (!step) return false;
  for (const LineChange& change : step->changes) Apply(change, true);
  SetSelection(step->after.caret, step->after.anchor);
  ScrollToCaret();
  return true;
}

bool TextBuffer::InsertAtCaret(const std::string& text) {
  bool done = Replace(SelectionStart(), SelectionEnd(), text);
  ScrollToCaret();
  return done;
}

bool TextBuffer::Type(char c) {
  if (c == '\r' || c == '\n') return InsertAtCaret("\r\n");
  Position next{caret_.line, caret_.column + 1};
  bool over = settings_.overtype && !HasSelection() && next == Clamp(next);
  bool done = over ? Replace(caret_, next, std::string(1, c)) : InsertAtCaret(std::string(1, c));
  ScrollToCaret();
  return done;
}

std::string TextBuffer::SelectedText() const { return TextBetween(SelectionStart(), SelectionEnd()); }

std::string TextBuffer::TextBetween(Position s, Position e) const {
  s = Clamp(s);
  e = Clamp(e);
  if (e < s) std::swap(s, e);
  if (s.line == e.line) return lines_[s.line].substr(s.column, e.column - s.column);
  std::string text = lines_[s.line].substr(s.column);
  for (int l = s.line + 1; l < e.line; ++l) text += "\r\n" + lines_[l];
  return text + "\r\n" + lines_[e.line].substr(0, e.column);
}

bool TextBuffer::TakeAppendNextCut() {
  bool append = appendNextCut_;
  appendNextCut_ = false;
  return append;
}

int TextBuffer::Execute(unsigned command, std::intptr_t argument, Clipboard* clipboard) {
  int result = RunCommand(command, argument, clipboard);
  SetSelection(caret_, anchor_);  // whatever a command did, the marks stay in the text
  return result;
}

int TextBuffer::RunCommand(unsigned command, std::intptr_t argument, Clipboard* clipboard) {
  int repeat = std::exchange(repeat_, 1);  // SETREPEATCOUNT's count is for the next command only
  const CommandRow* row = FindCommand(command);
  if (!row || !row->run) return 0;
  CommandContext context{argument, clipboard};
  switch (row->kind) {
    case CommandKind::kEdit:
      if (settings_.readOnly) return 0;
      break;
    case CommandKind::kSetting:
    case CommandKind::kHistory:
      return row->run(*this, context);  // once, and no step of their own
    default:
      break;
  }
  BeginUndo();
  int result = 0;
  for (int i = 0; i < repeat; ++i)
    if (!(result = row->run(*this, context))) break;
  EndUndo();
  if (row->kind != CommandKind::kView) ScrollToCaret();
  return result;
}

bool TextBuffer::SetBookmark(int line, bool on) {
  if (!HasLine(line)) return false;
  if (on) bookmarks_.insert(line);
  else bookmarks_.erase(line);
  return true;
}

int NextViewColumn(int column, char c, int tabSize) {
  return c == '\t' ? (column / tabSize + 1) * tabSize : column + 1;
}

int ViewWidth(std::string_view text, int tabSize) {
  int width = 0;
  for (char c : text) width = NextViewColumn(width, c, tabSize);
  return width;
}

int TextBuffer::TabSize() const { return std::max(1, settings_.tabSize); }

int TextBuffer::ViewColumn(int line, int column) const {
  if (!HasLine(line)) return 0;
  const std::string& text = lines_[line];
  int length = static_cast<int>(text.size());
  int inside = std::clamp(column, 0, length);
  return ViewWidth(std::string_view(text).substr(0, inside), TabSize()) + std::max(0, column - length);
}

int TextBuffer::BufferColumn(int line, int viewColumn) const {
  if (!HasLine(line)) return 0;
  const std::string& text = lines_[line];
  int tab = TabSize();
  int at = 0, i = 0;
  for (; i < static_cast<int>(text.size()); ++i) {
    int next = NextViewColumn(at, text[i], tab);
    if (next > viewColumn) break;
    at = next;
  }
  return i;
}

void TextBuffer::SetTop(int line) { view_.top = std::clamp(line, 0, LineCount() - 1); }

int TextBuffer::WidestLine() const {
  int widest = 0;
  for (int l = 0; l < LineCount(); ++l)
    widest = std::max(widest, ViewWidth(lines_[l], TabSize()));
  return widest;
}

void TextBuffer::SetLeft(int column) { view_.left = std::clamp(column, 0, std::max(0, WidestLine() - 1)); }

void TextBuffer::SetViewSize(int rows, int columns) {
  view_.rows = std::max(1, rows);
  view_.columns = std::max(1, columns);
}

void TextBuffer::ScrollToCaret() {
  int line = caret_.line, column = ViewColumn(caret_.line, caret_.column);
  if (line < view_.top) view_.top = line;
  if (line >= view_.top + view_.rows) view_.top = line - view_.rows + 1;
  if (column < view_.left) view_.left = column;
  if (column >= view_.left + view_.columns) view_.left = column - view_.columns + 1;
  SetTop(view_.top);
}

int TextBuffer::GetSel(qz::EditRange* range) const {
  if (!range) return 0;
  range->startLine = caret_.line;
  range->startColumn = caret_.column;
  range->endLine = anchor_.line;
  range->endColumn = anchor_.column;
  return 1;
}

int TextBuffer::GetLine(int line, char* buffer, LongLine longLine) const {
  if (!buffer) return 0;
  int copied = CopyLine(line, buffer, qz::kLineBufferSize, longLine);
  return copied < 0 ? 0 : copied;  // no such line: nothing written
}

int TextBuffer::ReplaceRange(const qz::EditRange* range, const char* text) {
  if (!range) return 0;
  bool done = Replace({range->startLine, range->startColumn}, {range->endLine, range->endColumn},
                      text ? text : "");
  ScrollToCaret();
  return done;
}

int TextBuffer::SetSel(const qz::EditRange* range) {
  if (!range) return 0;
  SetSelection({range->startLine, range->startColumn}, {range->endLine, range->endColumn});
  ScrollToCaret();
  return 1;
}

int TextBuffer::GetLineLength(int line) const {
  if (!HasLine(line)) return -1;
  return static_cast<int>(lines_[line].size());
}

}  // namespace qzhost
