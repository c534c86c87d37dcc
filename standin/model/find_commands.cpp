// Finding the find text and replacing it. The search never goes round the end of the text,
// so that a script's loop of FINDNEXT ends; a find text of several lines matches across
// their breaks.
#include <algorithm>
#include <vector>

#include "standin/model/command_functions.h"

namespace qzhost {
namespace {

bool SameText(const std::string& line, int at, const std::string& piece, bool matchCase) {
  if (at < 0 || at + piece.size() > line.size()) return false;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    char a = line[at + i], b = piece[i];
    if (matchCase ? a != b : AsciiLower(a) != AsciiLower(b)) return false;
  }
  return true;
}

class Finder {
 public:
  explicit Finder(const TextBuffer& b) : b_(b), find_(b.find()), pieces_(SplitLines(find_.text)) {}

  // The first match that starts at or after from.
  bool Forward(Position from, Range* match) const {
    if (find_.text.empty()) return false;
    for (int line = from.line; line < b_.LineCount(); ++line) {
      int last = LastStart(line);
      int first = std::max(line == from.line ? from.column : 0, pieces_.size() > 1 ? last : 0);
      for (int column = first; column <= last; ++column)
        if (At({line, column}, match)) return true;
    }
    return false;
  }

  // The last match that starts before from.
  bool Backward(Position from, Range* match) const {
    if (find_.text.empty()) return false;
    for (int line = std::min(from.line, b_.LineCount() - 1); line >= 0; --line) {
      int last = std::min(LastStart(line), line == from.line ? from.column - 1 : LastStart(line));
      int first = pieces_.size() > 1 ? LastStart(line) : 0;
      for (int column = last; column >= first; --column)
        if (At({line, column}, match)) return true;
    }
    return false;
  }

  // Whether the find text starts at p.
  bool At(Position p, Range* match) const {
    int more = static_cast<int>(pieces_.size()) - 1;
    if (find_.text.empty() || p.line + more >= b_.LineCount()) return false;
    bool matchCase = find_.matchCase;
    if (!SameText(b_.Line(p.line), p.column, pieces_[0], matchCase)) return false;
    Position end{p.line, p.column + static_cast<int>(pieces_[0].size())};
    for (int i = 1; i <= more; ++i) {
      const std::string& line = b_.Line(p.line + i);
      if (end.column != static_cast<int>(b_.Line(end.line).size())) return false;
      if (!SameText(line, 0, pieces_[i], matchCase)) return false;
      end = {p.line + i, static_cast<int>(pieces_[i].size())};
    }
    if (find_.wholeWord && (WordCharBefore(p) || WordCharAt(end))) return false;
    *match = {p, end};
    return true;
  }

 private:
  // Where the first piece can start on a line: a piece before a line break must end it.
  int LastStart(int line) const {
    return static_cast<int>(b_.Line(line).size()) - static_cast<int>(pieces_[0].size());
  }
  bool WordCharBefore(Position p) const { return p.column > 0 && IsWordChar(b_.Line(p.line)[p.column - 1]); }
  bool WordCharAt(Position p) const {
    const std::string& line = b_.Line(p.line);
    return p.column < static_cast<int>(line.size()) && IsWordChar(line[p.column]);
  }

  const TextBuffer& b_;
  const FindSettings& find_;
  std::vector<std::string> pieces_;
};

// The match selected, the caret at the end it was found from.
int Select(TextBuffer& b, Range match, bool caretAtEnd) {
  if (caretAtEnd) b.SetSelection(match.end, match.start);
  else b.SetSelection(match.start, match.end);
  return 1;
}

int SearchForward(TextBuffer& b, Position from) {
  Range match;
  return Finder(b).Forward(from, &match) ? Select(b, match, true) : 0;
}

int SearchBackward(TextBuffer& b, Position from) {
  Range match;
  return Finder(b).Backward(from, &match) ? Select(b, match, false) : 0;
}

// A place counted from the end of the text, which the changes before it leave alone.
struct FromEnd {
  int lines, columns;
};

FromEnd Measure(const TextBuffer& b, Position p) {
  return {b.LineCount() - 1 - p.line, static_cast<int>(b.Line(p.line).size()) - p.column};
}

Position Locate(const TextBuffer& b, FromEnd at) {
  int line = b.LineCount() - 1 - at.lines;
  return {line, static_cast<int>(b.Line(line).size()) - at.columns};
}

// Every match from from up to to, replaced from the last to the first, so that the places
// of those before stay good and a replacement holding the find text is not found again.
// Gives the count; the caret goes behind the last replacement.
int ReplaceAll(TextBuffer& b, Position from, Position to) {
  std::vector<Range> matches;
  Finder finder(b);
  for (Range m; finder.Forward(from, &m) && !(to < m.end); from = m.end) matches.push_back(m);
  if (matches.empty()) return 0;
  FromEnd behindLast = Measure(b, matches.back().end);
  std::string replacement = b.find().replacement;
  for (auto m = matches.rbegin(); m != matches.rend(); ++m) b.Replace(m->start, m->end, replacement);
  b.SetCaret(Locate(b, behindLast));
  return static_cast<int>(matches.size());
}

}  // namespace

int FindNext(TextBuffer& b, const CommandContext&) { return SearchForward(b, b.SelectionEnd()); }
int FindPrevious(TextBuffer& b, const CommandContext&) { return SearchBackward(b, b.SelectionStart()); }

// The word at the caret becomes the find text.
int FindNextWord(TextBuffer& b, const CommandContext&) {
  Range word;
  if (!WordAt(b, b.caret(), &word)) return 0;
  b.find().text = b.TextBetween(word.start, word.end);
  return SearchForward(b, word.end);
}

int FindPreviousWord(TextBuffer& b, const CommandContext&) {
  Range word;
  if (!WordAt(b, b.caret(), &word)) return 0;
  b.find().text = b.TextBetween(word.start, word.end);
  return SearchBackward(b, word.start);
}

// A bookmark on each line where a match starts; gives the matches' count.
int FindMarkAll(TextBuffer& b, const CommandContext&) {
  int count = 0;
  Finder finder(b);
  for (Range m{}; finder.Forward(m.end, &m); ++count) b.SetBookmark(m.start.line, true);
  return count;
}

// The selected text, or else the word at the caret.
int SetFindText(TextBuffer& b, const CommandContext&) {
  Range word;
  std::string text = b.HasSelection() ? b.SelectedText()
                     : WordAt(b, b.caret(), &word) ? b.TextBetween(word.start, word.end) : "";
  if (text.empty()) return 0;
  b.find().text = text;
  return 1;
}

int SetReplaceText(TextBuffer& b, const CommandContext&) {
  b.find().replacement = b.SelectedText();
  return 1;
}

// A selection that is a match is replaced; then the next match is selected.
int ReplaceOne(TextBuffer& b, const CommandContext& c) {
  Range match;
  bool replaced = b.HasSelection() && Finder(b).At(b.SelectionStart(), &match) &&
                  match.end == b.SelectionEnd() && b.InsertAtCaret(b.find().replacement);
  return FindNext(b, c) || replaced;
}

int ReplaceAllInBuffer(TextBuffer& b, const CommandContext&) { return ReplaceAll(b, {0, 0}, b.End()); }

// The selection afterwards spans what became of it.
int ReplaceAllInSelection(TextBuffer& b, const CommandContext&) {
  Position start = b.SelectionStart();
  bool caretAtEnd = b.anchor() < b.caret();
  FromEnd end = Measure(b, b.SelectionEnd());
  int count = ReplaceAll(b, start, b.SelectionEnd());
  if (count) Select(b, {start, Locate(b, end)}, caretAtEnd);
  return count;
}

}  // namespace qzhost
