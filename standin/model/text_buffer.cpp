#include "standin/model/text_buffer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <utility>

#include "host/messages.h"

namespace qzhost {
namespace {

bool Before(Position a, Position b) {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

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

}  // namespace

const char* CommandName(unsigned command) {
  static const struct { unsigned number; const char* name; } names[] = {
      {kUpperCaseSelection, "UPPERCASESELECTION"}, {kSelectAll, "SELECTALL"},
      {kPaste, "PASTE"}, {kLowerCaseSelection, "LOWERCASESELECTION"}, {kLineUp, "LINEUP"},
      {kLineStart, "LINESTART"}, {kLineEnd, "LINEEND"}, {kLineDown, "LINEDOWN"},
      {kLineDelete, "LINEDELETE"}, {kHome, "HOME"}, {kDocumentStart, "DOCUMENTSTART"},
      {kDocumentEnd, "DOCUMENTEND"}, {kDeleteBack, "DELETEBACK"}, {kDelete, "DELETE"},
      {kCut, "CUT"}, {kCopy, "COPY"}, {kCharRight, "CHARRIGHT"}, {kCharLeft, "CHARLEFT"},
      {kNewLine, "NEWLINE"}, {kUndo, "UNDO"}, {kRedo, "REDO"}, {kBeginUndo, "BEGINUNDO"},
      {kEndUndo, "ENDUNDO"},
  };
  for (const auto& row : names)
    if (row.number == command) return row.name;
  return nullptr;
}

void TextBuffer::SetText(const std::string& text) {
  lines_ = SplitLines(text);
  caret_ = anchor_ = Position{};
  history_.Clear();
}

std::string TextBuffer::Text() const {
  std::string text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i) text += "\r\n";
    text += lines_[i];
  }
  return text;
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

Position TextBuffer::SelectionStart() const { return Before(anchor_, caret_) ? anchor_ : caret_; }
Position TextBuffer::SelectionEnd() const { return Before(anchor_, caret_) ? caret_ : anchor_; }

int TextBuffer::CopyLine(int line, char* buffer, std::size_t size, LongLine longLine) const {
  if (line < 0 || line >= LineCount() || size == 0) return -1;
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
  BeginUndo();
  bool replaced = ReplaceInStep(start, end, text);
  EndUndo();
  return replaced;
}

bool TextBuffer::ReplaceInStep(Position start, Position end, const std::string& text) {
  if (Before(end, start)) std::swap(start, end);
  // A start outside the text replaces nothing: clamped, a bad line number would hit line 0.
  if (start.line < 0 || start.line >= LineCount()) return false;
  if (end.line >= LineCount()) end = {LineCount() - 1, INT_MAX};  // past the last line: its end
  start = Clamp(start);
  end = Clamp(end);
  if (Before(end, start)) end = start;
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

void TextBuffer::Splice(int first, int count, std::vector<std::string> with) {
  LineChange change{first, {lines_.begin() + first, lines_.begin() + first + count}, std::move(with)};
  Apply(change, true);
  history_.Record(std::move(change));
}

void TextBuffer::Apply(const LineChange& change, bool forward) {
  const std::vector<std::string>& gone = forward ? change.removed : change.inserted;
  const std::vector<std::string>& come = forward ? change.inserted : change.removed;
  auto at = lines_.begin() + change.line;
  lines_.erase(at, at + static_cast<long>(gone.size()));
  lines_.insert(lines_.begin() + change.line, come.begin(), come.end());
}

void TextBuffer::BeginUndo() { history_.Begin(Marks()); }

void TextBuffer::EndUndo() { history_.End(Marks()); }

bool TextBuffer::Undo() {
  history_.EndAll(Marks());
  const UndoStep* step = history_.Undo();
  if (!step) return false;
  for (auto change = step->changes.rbegin(); change != step->changes.rend(); ++change)
    Apply(*change, false);
  caret_ = step->before.caret;
  anchor_ = step->before.anchor;
  return true;
}

bool TextBuffer::Redo() {
  history_.EndAll(Marks());
  const UndoStep* step = history_.Redo();
  if (!step) return false;
  for (const LineChange& change : step->changes) Apply(change, true);
  caret_ = step->after.caret;
  anchor_ = step->after.anchor;
  return true;
}

void TextBuffer::InsertAtCaret(const std::string& text) {
  Replace(SelectionStart(), SelectionEnd(), text);
}

std::string TextBuffer::SelectedText() const {
  Position s = SelectionStart(), e = SelectionEnd();
  if (s.line == e.line) return lines_[s.line].substr(s.column, e.column - s.column);
  std::string text = lines_[s.line].substr(s.column);
  for (int l = s.line + 1; l < e.line; ++l) text += "\r\n" + lines_[l];
  return text + "\r\n" + lines_[e.line].substr(0, e.column);
}

void TextBuffer::MapSelection(int (*map)(int)) {
  Position caret = caret_, anchor = anchor_;
  std::string text = SelectedText();
  for (char& c : text) c = static_cast<char>(map(static_cast<unsigned char>(c)));
  InsertAtCaret(text);
  SetSelection(caret, anchor);
}

void TextBuffer::DeleteLine() {
  if (LineCount() == 1) Splice(0, 1, {""});
  else Splice(caret_.line, 1, {});
  SetCaret({caret_.line, 0});
}

void TextBuffer::DeleteChar(bool back) {
  if (caret_.line != anchor_.line || caret_.column != anchor_.column) {
    InsertAtCaret("");
    return;
  }
  Position from = caret_, to = caret_;
  if (back) {
    if (from.column > 0) --from.column;
    else if (from.line > 0) from = {from.line - 1, static_cast<int>(lines_[from.line - 1].size())};
  } else {
    if (to.column < static_cast<int>(lines_[to.line].size())) ++to.column;
    else if (to.line + 1 < LineCount()) to = {to.line + 1, 0};
  }
  Replace(from, to, "");
}

bool TextBuffer::Execute(unsigned command) {
  switch (command) {  // the history's own commands are no step
    case kUndo: return Undo();
    case kRedo: return Redo();
    case kBeginUndo: BeginUndo(); return true;
    case kEndUndo: EndUndo(); return true;
  }
  BeginUndo();
  bool done = ExecuteInStep(command);
  EndUndo();
  return done;
}

bool TextBuffer::ExecuteInStep(unsigned command) {
  Position c = caret_;
  int last = LineCount() - 1;
  switch (command) {
    case kSelectAll: SetSelection({last, static_cast<int>(lines_[last].size())}, {0, 0}); break;
    case kUpperCaseSelection: MapSelection([](int ch) { return std::toupper(ch); }); break;
    case kLowerCaseSelection: MapSelection([](int ch) { return std::tolower(ch); }); break;
    case kLineUp: SetCaret({c.line - 1, c.column}); break;
    case kLineDown: SetCaret({c.line + 1, c.column}); break;
    case kHome:
    case kLineStart: SetCaret({c.line, 0}); break;
    case kLineEnd: SetCaret({c.line, static_cast<int>(lines_[c.line].size())}); break;
    case kDocumentStart: SetCaret({0, 0}); break;
    case kDocumentEnd: SetCaret({last, static_cast<int>(lines_[last].size())}); break;
    case kCharLeft: SetCaret(c.column > 0 ? Position{c.line, c.column - 1} : c); break;
    case kCharRight: SetCaret({c.line, c.column + 1}); break;
    case kLineDelete: DeleteLine(); break;
    case kDelete: DeleteChar(false); break;
    case kDeleteBack: DeleteChar(true); break;
    case kNewLine: InsertAtCaret("\r\n"); break;
    default: return false;
  }
  return true;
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
  return Replace({range->startLine, range->startColumn}, {range->endLine, range->endColumn},
                 text ? text : "");
}

int TextBuffer::SetSel(const qz::EditRange* range) {
  if (!range) return 0;
  SetSelection({range->startLine, range->startColumn}, {range->endLine, range->endColumn});
  return 1;
}

int TextBuffer::GetLineLength(int line) const {
  if (line < 0 || line >= LineCount()) return -1;
  return static_cast<int>(lines_[line].size());
}

}  // namespace qzhost
