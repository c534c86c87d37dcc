// The text of one document: lines, a caret and the other end of the selection.
// Pure, so that the editor window only maps messages onto it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qzhost {

struct Position {
  int line = 0;
  int column = 0;
};

// The editor commands the stand-in carries out (their numbers are the host's).
enum Command : unsigned {
  kUpperCaseSelection = 125,
  kSelectAll = 137,
  kPaste = 140,
  kLowerCaseSelection = 147,
  kLineUp = 149,
  kLineStart = 151,
  kLineEnd = 155,
  kLineDown = 157,
  kLineDelete = 160,
  kHome = 165,
  kDocumentStart = 189,
  kDocumentEnd = 191,
  kDeleteBack = 194,
  kDelete = 195,
  kCut = 197,
  kCopy = 198,
  kCharRight = 201,
  kCharLeft = 203,
  kNewLine = 212,
};
const char* CommandName(unsigned command);  // nullptr for a command the stand-in lacks

class TextBuffer {
 public:
  TextBuffer() : lines_(1) {}

  void SetText(const std::string& text);  // splits at CR LF, LF or CR
  std::string Text() const;               // lines joined with CR LF
  int LineCount() const { return static_cast<int>(lines_.size()); }
  const std::string& Line(int line) const { return lines_[line]; }

  Position caret() const { return caret_; }
  Position anchor() const { return anchor_; }
  void SetCaret(Position caret, bool keepAnchor = false);
  void SetSelection(Position caret, Position anchor);

  // Copies the line and a zero into buffer, never more than size bytes in all: a longer
  // line is cut. Gives the bytes copied before the zero, or -1 when there is no such line.
  int CopyLine(int line, char* buffer, std::size_t size) const;
  // Replaces the range; columns past a line's end mean its end, lines past the last line the
  // end of the text. False when the range starts below the last line. The caret ends behind the new text.
  bool Replace(Position start, Position end, const std::string& text);
  void InsertAtCaret(const std::string& text);  // over the selection, if any
  std::string SelectedText() const;

  // Runs one of the commands above that needs no clipboard; false for any other.
  bool Execute(unsigned command);

 private:
  Position Clamp(Position p) const;
  Position SelectionStart() const;
  Position SelectionEnd() const;
  void MapSelection(int (*map)(int));
  void DeleteLine();
  void DeleteChar(bool back);

  std::vector<std::string> lines_;
  Position caret_;
  Position anchor_;
};

}  // namespace qzhost
