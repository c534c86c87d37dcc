#include "standin/model/text_motions.h"

namespace qzhost {
namespace {

// The text read as one stream: a line's end reads kBreak, the text's end kEnd, so that a
// zero byte in a line is a character like any other.
constexpr int kBreak = -1;
constexpr int kEnd = -2;

int At(const TextBuffer& b, Position p) {
  const std::string& line = b.Line(p.line);
  if (p.column < static_cast<int>(line.size())) return static_cast<unsigned char>(line[p.column]);
  return p.line + 1 < b.LineCount() ? kBreak : kEnd;
}

int Before(const TextBuffer& b, Position p) {
  return p == Position{} ? kEnd : At(b, CharLeft(b, p));
}

enum class Kind { kBlank, kWord, kMark, kBreak };

Kind KindOf(int c) {
  if (c < 0) return Kind::kBreak;
  if (IsBlank(static_cast<char>(c))) return Kind::kBlank;
  return IsWordChar(static_cast<char>(c)) ? Kind::kWord : Kind::kMark;
}

bool IsGap(int c) { return c == kBreak || KindOf(c) == Kind::kBlank; }

Position SkipGap(const TextBuffer& b, Position p) {
  while (IsGap(At(b, p))) p = CharRight(b, p);
  return p;
}

bool IsSentenceMark(int c) { return c == '.' || c == '!' || c == '?'; }
bool IsCloser(int c) { return c == ')' || c == ']' || c == '"' || c == '\''; }

}  // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsWordChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' ||
         u >= 128;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlankLine(const TextBuffer& b, int line) {
  if (!b.HasLine(line)) return false;
  const std::string& text = b.Line(line);
  return IndentLength(text) == static_cast<int>(text.size());
}

int IndentLength(const std::string& line) {
  int n = 0;
  while (n < static_cast<int>(line.size()) && IsBlank(line[n])) ++n;
  return n;
}

Position CharRight(const TextBuffer& b, Position p) {
  if (p.column < static_cast<int>(b.Line(p.line).size())) return {p.line, p.column + 1};
  return p.line + 1 < b.LineCount() ? Position{p.line + 1, 0} : p;
}

Position CharLeft(const TextBuffer& b, Position p) {
  if (p.column > 0) return {p.line, p.column - 1};
  return p.line > 0 ? Position{p.line - 1, static_cast<int>(b.Line(p.line - 1).size())} : p;
}

Position WordRight(const TextBuffer& b, Position p) {
  if (At(b, p) < 0) return CharRight(b, p);
  Kind kind = KindOf(At(b, p));
  if (kind != Kind::kBlank)
    while (KindOf(At(b, p)) == kind) ++p.column;
  while (KindOf(At(b, p)) == Kind::kBlank) ++p.column;
  return p;
}

Position WordLeft(const TextBuffer& b, Position p) {
  if (p.column == 0) return CharLeft(b, p);
  const std::string& line = b.Line(p.line);
  while (p.column > 0 && IsBlank(line[p.column - 1])) --p.column;
  if (p.column == 0) return p;
  Kind kind = KindOf(static_cast<unsigned char>(line[p.column - 1]));
  while (p.column > 0 && KindOf(static_cast<unsigned char>(line[p.column - 1])) == kind) --p.column;
  return p;
}

Position WordEndRight(const TextBuffer& b, Position p) {
  p = SkipGap(b, p);
  Kind kind = KindOf(At(b, p));
  if (kind != Kind::kBreak)
    while (KindOf(At(b, p)) == kind) ++p.column;
  return p;
}

Position WordEndLeft(const TextBuffer& b, Position p) {
  if (!IsGap(Before(b, p)) && Before(b, p) != kEnd) {
    Kind kind = KindOf(Before(b, p));
    while (p.column > 0 && KindOf(Before(b, p)) == kind) --p.column;
  }
  while (IsGap(Before(b, p))) p = CharLeft(b, p);
  return p;
}

Position SentenceEnd(const TextBuffer& b, Position p) {
  for (;; p = CharRight(b, p)) {
    int c = At(b, p);
    if (c == kEnd || (c == kBreak && IsBlankLine(b, p.line + 1))) return p;
    if (!IsSentenceMark(c)) continue;
    Position after{p.line, p.column + 1};
    while (IsCloser(At(b, after))) ++after.column;
    if (IsGap(At(b, after)) || At(b, after) == kEnd) return after;
  }
}

// Whether the gap from `end` to p parts two sentences: a mark ends the text before it, or
// a blank line lies in it, or nothing comes before it.
bool PartsSentences(const TextBuffer& b, Position end, Position p) {
  if (end == Position{} || p.line - end.line >= 2 || (p.line > end.line && IsBlankLine(b, p.line)))
    return true;
  while (IsCloser(Before(b, end))) end = CharLeft(b, end);
  return IsSentenceMark(Before(b, end));
}

Position SentenceRight(const TextBuffer& b, Position p) {
  Position end = p, next = SkipGap(b, p);
  while (IsGap(Before(b, end))) end = CharLeft(b, end);
  if (next != p && PartsSentences(b, end, p)) return next;  // in the gap before a sentence
  return SkipGap(b, SentenceEnd(b, p));
}

// The starts of the caret's paragraph, walked from its first line: the last one before
// the caret (and the gap before it) is the one.
Position SentenceLeft(const TextBuffer& b, Position p) {
  while (IsGap(Before(b, p))) p = CharLeft(b, p);
  if (p == Position{}) return p;
  int first = p.line;
  while (first > 0 && !IsBlankLine(b, first - 1)) --first;
  Position start = SkipGap(b, {first, 0});
  for (Position next; (next = SentenceRight(b, start)) < p;) start = next;
  return start;
}

Position ParagraphDown(const TextBuffer& b, Position p) {
  int line = p.line, last = b.LineCount() - 1;
  while (line < last && IsBlankLine(b, line)) ++line;
  while (line < last && !IsBlankLine(b, line)) ++line;
  return IsBlankLine(b, line) ? Position{line, 0} : b.End();
}

Position ParagraphUp(const TextBuffer&b, Position p) {
  int line = p.line;
  while (line > 0 && IsBlankLine(b, line)) --line;
  while (line > 0 && !IsBlankLine(b, line)) --line;
  return {line, 0};
}

Position LineStart(const TextBuffer&, Position p) { return {p.line, 0}; }

Position LineEnd(const TextBuffer& b, Position p) {
  return {p.line, static_cast<int>(b.Line(p.line).size())};
}

Position Indentation(const TextBuffer& b, Position p) { return {p.line, IndentLength(b.Line(p.line))}; }

Position SmartHome(const TextBuffer& b, Position p) {
  Position indentation = Indentation(b, p);
  return p == indentation ? LineStart(b, p) : indentation;
}

Position DocumentStart(const TextBuffer&, Position) { return {0, 0}; }

Position DocumentEnd(const TextBuffer& b, Position) { return b.End(); }

bool WordAt(const TextBuffer& b, Position p, Range* word) {
  const std::string& line = b.Line(p.line);
  int start = p.column, end = p.column, length = static_cast<int>(line.size());
  while (start > 0 && IsWordChar(line[start - 1])) --start;
  while (end < length && IsWordChar(line[end])) ++end;
  if (start == end) return false;
  *word = {{p.line, start}, {p.line, end}};
  return true;
}

bool WordAtOrAfter(const TextBuffer& b, Position p, Range* word) {
  for (; At(b, p) != kEnd; p = CharRight(b, p))
    if (WordAt(b, p, word)) return true;
  return WordAt(b, p, word);
}

}  // namespace qzhost
