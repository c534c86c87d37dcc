// The commands that change the text: case, transposes, deletes and cuts, new lines and
// the indentation of lines.
#include <algorithm>
#include <functional>
#include <vector>

#include "standin/model/command_functions.h"

namespace qzhost {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = AsciiUpper(c);
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = AsciiLower(c);
  return s;
}

// Each word's first letter in capitals, the rest in small letters.
std::string Capitalized(std::string s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = i > 0 && IsWordChar(s[i - 1]) ? AsciiLower(s[i]) : AsciiUpper(s[i]);
  return s;
}

using CaseChange = std::string (*)(std::string);

void ChangeSelection(TextBuffer& b, CaseChange change) {
  Position caret = b.caret(), anchor = b.anchor();
  b.InsertAtCaret(change(b.SelectedText()));
  b.SetSelection(caret, anchor);
}

// The selection, or else the word at the caret or after it, the caret going behind it.
int ChangeWord(TextBuffer& b, CaseChange change) {
  if (b.HasSelection()) {
    ChangeSelection(b, change);
    return 1;
  }
  Range word;
  if (WordAtOrAfter(b, b.caret(), &word))
    b.Replace(word.start, word.end, change(b.TextBetween(word.start, word.end)));
  return 1;
}

// The selection goes as one; else from the caret to where the motion goes.
int DeleteTo(TextBuffer& b, Motion to) {
  if (b.HasSelection()) b.InsertAtCaret("");
  else b.Replace(b.caret(), to(b, b.caret()), "");
  return 1;
}

// A cut of nothing leaves the clipboard as it was.
int CutRange(TextBuffer& b, Clipboard* clipboard, Position from, Position to) {
  if (!clipboard || from == to) return 0;
  std::string text = b.TextBetween(from, to);
  if (b.TakeAppendNextCut()) text = clipboard->Text().value_or("") + text;
  if (!clipboard->Put(text)) return 0;
  b.Replace(from, to, "");
  return 1;
}

// Each selected line's indentation becomes change(indentation); blank lines too, unless
// told. The caret and the anchor keep their place in the text, or at a line's start.
int Reindent(TextBuffer& b, const std::function<std::string(const std::string&)>& change,
             bool blankLinesToo = true) {
  int first, last;
  SelectedLines(b, &first, &last);
  std::vector<std::string> lines;
  std::vector<int> before, after;
  for (int l = first; l <= last; ++l) {
    const std::string& text = b.Line(l);
    int n = IndentLength(text);
    std::string indent = text.substr(0, n);
    if (blankLinesToo || n < static_cast<int>(text.size())) indent = change(indent);
    before.push_back(n);
    after.push_back(static_cast<int>(indent.size()));
    lines.push_back(indent + text.substr(n));
  }
  auto follow = [&](Position p) {
    if (p.line < first || p.line > last || p.column == 0) return p;
    int i = p.line - first;
    p.column = p.column >= before[i] ? p.column - before[i] + after[i] : std::min(p.column, after[i]);
    return p;
  };
  Position caret = follow(b.caret()), anchor = follow(b.anchor());
  b.ReplaceLines(first, last - first + 1, std::move(lines));
  b.SetSelection(caret, anchor);
  return 1;
}

}  // namespace

int WordUpperCase(TextBuffer& b, const CommandContext&) { return ChangeWord(b, Upper); }
int WordLowerCase(TextBuffer& b, const CommandContext&) { return ChangeWord(b, Lower); }
int WordCapitalize(TextBuffer& b, const CommandContext&) { return ChangeWord(b, Capitalized); }

int UpperCaseSelection(TextBuffer& b, const CommandContext&) {
  ChangeSelection(b, Upper);
  return 1;
}

int LowerCaseSelection(TextBuffer& b, const CommandContext&) {
  ChangeSelection(b, Lower);
  return 1;
}

// The characters before and after the caret change places and the caret goes on; at a
// line's end, the two before it.
int CharTranspose(TextBuffer& b, const CommandContext&) {
  Position c = b.caret();
  const std::string& line = b.Line(c.line);
  int length = static_cast<int>(line.size());
  if (length < 2 || c.column == 0) return 1;
  int at = c.column == length ? length - 1 : c.column;
  b.Replace({c.line, at - 1}, {c.line, at + 1}, std::string{line[at], line[at - 1]});
  return 1;
}

// The word the caret is in or after and the next one change places, the text between them
// staying; after the line's last word, the last two.
int WordTranspose(TextBuffer& b, const CommandContext&) {
  Position c = b.caret();
  const std::string& line = b.Line(c.line);
  std::vector<Range> words;
  for (int i = 0, n = static_cast<int>(line.size()); i < n;) {
    if (!IsWordChar(line[i])) {
      ++i;
      continue;
    }
    int start = i;
    while (i < n && IsWordChar(line[i])) ++i;
    words.push_back({{c.line, start}, {c.line, i}});
  }
  int first = 0;
  for (int i = 0; i < static_cast<int>(words.size()); ++i)
    if (words[i].start.column < c.column) first = i;
  if (first + 1 >= static_cast<int>(words.size())) --first;
  if (first < 0) return 1;
  Range a = words[first], z = words[first + 1];
  std::string swapped = b.TextBetween(z.start, z.end) + b.TextBetween(a.end, z.start) +
                        b.TextBetween(a.start, a.end);
  b.Replace(a.start, z.end, swapped);
  return 1;
}

// The caret's line and the one above change places, and the caret goes down a line: done
// again, the line that was above keeps moving down.
int LineTranspose(TextBuffer& b, const CommandContext&) {
  Position c = b.caret();
  if (c.line == 0) return 1;
  b.ReplaceLines(c.line - 1, 2, {b.Line(c.line), b.Line(c.line - 1)});
  b.SetCaret({std::min(c.line + 1, b.LineCount() - 1), c.column});
  return 1;
}

int Delete(TextBuffer& b, const CommandContext&) { return DeleteTo(b, CharRight); }
int DeleteBack(TextBuffer& b, const CommandContext&) { return DeleteTo(b, CharLeft); }
int WordDeleteToStart(TextBuffer& b, const CommandContext&) { return DeleteTo(b, WordLeft); }
int WordDeleteToEnd(TextBuffer& b, const CommandContext&) { return DeleteTo(b, WordRight); }
int LineDeleteToStart(TextBuffer& b, const CommandContext&) { return DeleteTo(b, LineStart); }
int LineDeleteToEnd(TextBuffer& b, const CommandContext&) { return DeleteTo(b, LineEnd); }

int LineDelete(TextBuffer& b, const CommandContext&) {
  int first, last;
  SelectedLines(b, &first, &last);
  b.ReplaceLines(first, last - first + 1, {});
  b.SetCaret({first, 0});
  return 1;
}

int LineCut(TextBuffer& b, const CommandContext& c) {
  int first, last;
  SelectedLines(b, &first, &last);
  return CutRange(b, c.clipboard, {first, 0}, BehindLine(b, last));
}

int SentenceCut(TextBuffer& b, const CommandContext& c) {
  return CutRange(b, c.clipboard, b.caret(), SentenceEnd(b, b.caret()));
}

int Cut(TextBuffer& b, const CommandContext& c) {
  return CutRange(b, c.clipboard, b.SelectionStart(), b.SelectionEnd());
}

int Copy(TextBuffer& b, const CommandContext& c) {
  if (!c.clipboard || !b.HasSelection()) return 0;  // nothing selected: the clipboard is kept
  return c.clipboard->Put(b.SelectedText());
}

int Paste(TextBuffer& b, const CommandContext& c) {
  std::optional<std::string> text = c.clipboard ? c.clipboard->Text() : std::nullopt;
  if (!text) return 0;  // nothing to paste
  b.InsertAtCaret(*text);
  return 1;
}

int LineOpenAbove(TextBuffer& b, const CommandContext&) {
  int line = b.caret().line;
  b.ReplaceLines(line, 0, {""});
  b.SetCaret({line, 0});
  return 1;
}

int LineOpenBelow(TextBuffer& b, const CommandContext&) {
  int line = b.caret().line + 1;
  b.ReplaceLines(line, 0, {""});
  b.SetCaret({line, 0});
  return 1;
}

int NewLine(TextBuffer& b, const CommandContext&) {
  b.InsertAtCaret("\r\n");
  return 1;
}

// The argument is the character's code, 1 to 255; typed as a key is, over the character
// at the caret in overtype.
int InsertChar(TextBuffer& b, const CommandContext& c) {
  if (c.argument < 1 || c.argument > 255) return 0;
  b.Type(static_cast<char>(c.argument));
  return 1;
}

// One level more: a tab, or with tabs expanded the blanks up to the next tab stop. Blank
// lines are left alone, so that no line ends in blanks.
int IndentSelection(TextBuffer& b, const CommandContext&) {
  int tab = b.TabSize();
  bool blanks = b.settings().expandTabs;
  return Reindent(b, [tab, blanks](const std::string& indent) {
    return indent + (blanks ? std::string(tab - ViewWidth(indent, tab) % tab, ' ') : "\t");
  }, false);
}

// One level less: a leading tab, or up to a tab's width of leading spaces.
int UnindentSelection(TextBuffer& b, const CommandContext&) {
  int tab = b.TabSize();
  return Reindent(b, [tab](const std::string& indent) {
    if (!indent.empty() && indent[0] == '\t') return indent.substr(1);
    std::size_t spaces = 0;
    while (spaces < indent.size() && spaces < static_cast<std::size_t>(tab) && indent[spaces] == ' ') ++spaces;
    return indent.substr(spaces);
  });
}

// The indentation alone, as tabs and then blanks of the same width: a tab inside a line's
// text, in a string say, is the text's own.
int TabifySelection(TextBuffer& b, const CommandContext&) {
  int tab = b.TabSize();
  return Reindent(b, [tab](const std::string& indent) {
    int width = ViewWidth(indent, tab);
    return std::string(width / tab, '\t') + std::string(width % tab, ' ');
  });
}

int UntabifySelection(TextBuffer& b, const CommandContext&) {
  int tab = b.TabSize();
  return Reindent(b, [tab](const std::string& indent) { return std::string(ViewWidth(indent, tab), ' '); });
}

// The indentation of the nearest line above with text; with none, nothing changes.
int IndentToPrevious(TextBuffer& b, const CommandContext&) {
  int first, last;
  SelectedLines(b, &first, &last);
  int above = first - 1;
  while (above >= 0 && IsBlankLine(b, above)) --above;
  if (above < 0) return 1;
  std::string target = b.Line(above).substr(0, IndentLength(b.Line(above)));
  return Reindent(b, [&target](const std::string&) { return target; });
}

// The blanks on both sides of the caret.
int DeleteHorizontalSpace(TextBuffer& b, const CommandContext&) {
  Position c = b.caret();
  const std::string& line = b.Line(c.line);
  int start = c.column, end = c.column;
  while (start > 0 && IsBlank(line[start - 1])) --start;
  while (end < static_cast<int>(line.size()) && IsBlank(line[end])) ++end;
  b.Replace({c.line, start}, {c.line, end}, "");
  return 1;
}

// On a blank line, the blank lines around it but one, or that one when it stands alone;
// on a line with text, the blank lines right below it.
int DeleteBlankLines(TextBuffer& b, const CommandContext&) {
  int line = b.caret().line, count = b.LineCount();
  int first = line, last = line;
  while (last + 1 < count && IsBlankLine(b, last + 1)) ++last;
  if (!IsBlankLine(b, line)) {
    b.ReplaceLines(line + 1, last - line, {});
    return 1;
  }
  while (first > 0 && IsBlankLine(b, first - 1)) --first;
  if (first == last) b.ReplaceLines(line, 1, {});
  else b.ReplaceLines(first + 1, last - first, {});
  b.SetCaret({first, 0});
  return 1;
}

}  // namespace qzhost
