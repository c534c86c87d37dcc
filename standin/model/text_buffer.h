// The text of one document: lines, a caret and the other end of the selection, its undo
// history, and the editor control's answers to GETSEL, SETSEL, GETLINE and REPLACETEXT. Pure,
// so that the stand-in's editor window only maps messages onto it, and the native tests' fake
// editors are the same model.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/edit_range.h"
#include "standin/model/position.h"
#include "standin/model/undo_history.h"

namespace qzhost {

// The editor commands the stand-in carries out (their numbers are the host's).
enum Command : unsigned {
  kUpperCaseSelection = 125,
  kUndo = 129,
  kSelectAll = 137,
  kRedo = 139,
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
  kBeginUndo = 225,  // the edits up to the matching kEndUndo are one step; they nest
  kEndUndo = 226,
};
const char* CommandName(unsigned command);  // nullptr for a command the stand-in lacks

// What GETLINE writes for a line that, with its zero, does not fit the buffer. GETLINE
// carries no size, and the host promises a zero-terminated text, so the default cuts the
// line: the stand-in does, and the fake does unless a test plays another host. Hosts of
// the other kinds fill the whole buffer and leave no zero, or copy the whole line however
// long; the plug-in must cope with both.
enum class LongLine {
  kCut,         // the line's first size - 1 bytes and a zero
  kFillNoZero,  // the line's first size bytes, no zero
  kWhole,       // the whole line and its zero, past size
};

class TextBuffer {
 public:
  TextBuffer() : lines_(1) {}

  void SetText(const std::string& text);  // splits at CR LF, LF or CR; forgets the history
  std::string Text() const;               // lines joined with CR LF
  int LineCount() const { return static_cast<int>(lines_.size()); }
  const std::string& Line(int line) const { return lines_[line]; }

  Position caret() const { return caret_; }
  Position anchor() const { return anchor_; }
  void SetCaret(Position caret, bool keepAnchor = false);
  void SetSelection(Position caret, Position anchor);

  // Copies the line into buffer, which holds size bytes, a longer line as longLine says.
  // Gives the bytes of text copied, or -1 when there is no such line.
  int CopyLine(int line, char* buffer, std::size_t size, LongLine longLine = LongLine::kCut) const;
  // Replaces the range; columns past a line's end mean its end, lines past the last line the
  // end of the text. False when the range starts outside the text (a negative line, or below
  // the last). The caret ends behind the new text.
  bool Replace(Position start, Position end, const std::string& text);
  void InsertAtCaret(const std::string& text);  // over the selection, if any
  std::string SelectedText() const;

  // Runs one of the commands above that needs no clipboard; false for any other. A command
  // that changes the text is one undo step.
  bool Execute(unsigned command);

  // Every edit is one step, unless it falls between BeginUndo and EndUndo. Undo and Redo
  // give false when there is nothing to take back or make again; an undo inside a group
  // closes the group first.
  void BeginUndo();
  void EndUndo();
  bool Undo();
  bool Redo();
  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }

  // The editor control's messages; a null address, or a line outside the text, gives 0 and
  // changes nothing (GETLINELENGTH: -1).
  // GETSEL: the caret as start, the anchor as end; 1.
  int GetSel(qz::EditRange* range) const;
  // GETLINE into a buffer of kLineBufferSize bytes: as CopyLine, but 0 for no such line.
  int GetLine(int line, char* buffer, LongLine longLine = LongLine::kCut) const;
  // REPLACETEXT: as Replace, a null text as the empty one; 1 when replaced, else 0.
  int ReplaceRange(const qz::EditRange* range, const char* text);
  // SETSEL: the caret at the range's start, the anchor at its end, both kept inside the text; 1.
  int SetSel(const qz::EditRange* range);
  // GETLINELENGTH: the whole line's length, or -1 when there is no such line.
  int GetLineLength(int line) const;

 private:
  bool ReplaceInStep(Position start, Position end, const std::string& text);
  bool ExecuteInStep(unsigned command);
  Position Clamp(Position p) const;
  Position SelectionStart() const;
  Position SelectionEnd() const;
  void MapSelection(int (*map)(int));
  void DeleteLine();
  void DeleteChar(bool back);
  // Lines [first, first + count) become `with`: the one change of the lines, recorded.
  void Splice(int first, int count, std::vector<std::string> with);
  void Apply(const LineChange& change, bool forward);
  Selection Marks() const { return {caret_, anchor_}; }

  std::vector<std::string> lines_;
  Position caret_;
  Position anchor_;
  UndoHistory history_;
};

}  // namespace qzhost
