// The text of one document: lines, a caret and the other end of the selection, its undo
// history, its bookmarks, the part of it in view and the editor's settings, and the editor
// control's answers to GETSEL, SETSEL, GETLINE and REPLACETEXT. Pure, so that the stand-in's
// editor window only maps messages onto it, and the native tests' fake editors are the same
// model. The editor commands that work on it are in editor_commands.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/edit_range.h"
#include "standin/model/position.h"
#include "standin/model/undo_history.h"

namespace qzhost {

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

// The lines of a text, split at CR LF, LF or CR.
std::vector<std::string> SplitLines(const std::string& text);

// The clipboard that the cut, copy and paste commands use: the system's in the stand-in,
// the fake host's in the native tests.
class Clipboard {
 public:
  virtual std::optional<std::string> Text() = 0;  // nullopt: it holds no text
  virtual bool Put(const std::string& text) = 0;  // false: it could not be written

 protected:
  ~Clipboard() = default;
};

// The switches that messages, commands and the Properties dialog set.
struct EditorSettings {
  int tabSize = 4;
  bool expandTabs = false;  // indenting writes blanks up to the next tab stop, not a tab
  bool overtype = false;    // typing overwrites the character at the caret
  bool readOnly = false;    // every edit is refused
};

struct FindSettings {
  std::string text;         // what FINDNEXT looks for; empty finds nothing
  std::string replacement;  // what REPLACE puts in its place
  bool matchCase = true;
  bool wholeWord = false;
};

// What the window shows: its first line, its first column (tabs expanded) and how many of
// each fit.
struct View {
  int top = 0;
  int left = 0;
  int rows = 20;
  int columns = 80;
};

// Columns as shown: a tab goes on to the next multiple of tabSize, any other byte one column.
int NextViewColumn(int column, char c, int tabSize);
int ViewWidth(std::string_view text, int tabSize);  // the columns it takes from column 0

// SETREPEATCOUNT's count is at most this: a command repeated must still end at once.
constexpr int kRepeatLimit = 1000;

class TextBuffer {
 public:
  TextBuffer() : lines_(1) {}

  // Splits at CR LF, LF or CR; forgets the history and the bookmarks, and is unmodified.
  void SetText(const std::string& text);
  std::string Text() const;  // lines joined with CR LF
  int LineCount() const { return static_cast<int>(lines_.size()); }
  bool HasLine(int line) const { return line >= 0 && line < LineCount(); }
  const std::string& Line(int line) const { return lines_[line]; }
  Position End() const;  // behind the last character

  Position caret() const { return caret_; }
  Position anchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  Position SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  Position SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  Position Clamp(Position p) const;  // the nearest place inside the text
  void SetCaret(Position caret, bool keepAnchor = false);
  void SetSelection(Position caret, Position anchor);
  // Up or down to the line, at the column the last such move started from, so that the
  // caret keeps its column across short lines.
  void SetCaretLine(int line, bool keepAnchor);

  // Copies the line into buffer, which holds size bytes, a longer line as longLine says.
  // Gives the bytes of text copied, or -1 when there is no such line.
  int CopyLine(int line, char* buffer, std::size_t size, LongLine longLine = LongLine::kCut) const;
  // Replaces the range; columns past a line's end mean its end, lines past the last line the
  // end of the text. False when the range starts outside the text (a negative line, or below
  // the last), or the document is read-only. The caret ends behind the new text.
  bool Replace(Position start, Position end, const std::string& text);
  // Lines [first, first + count) become `with` (at least one line stays); false when
  // read-only. The caret is the caller's to place.
  bool ReplaceLines(int first, int count, std::vector<std::string> with);
  bool InsertAtCaret(const std::string& text);  // over the selection, if any
  bool Type(char c);  // as a key stroke: in overtype, over the character at the caret
  std::string SelectedText() const;
  std::string TextBetween(Position start, Position end) const;

  // Runs an editor command (editor_commands.h) with its argument; the clipboard's commands
  // need one. Gives the command's result, 0 for one that the model does not carry out. A
  // command that changes the text is one undo step, repeated or not.
  int Execute(unsigned command, std::intptr_t argument = 0, Clipboard* clipboard = nullptr);
  void SetRepeatCount(int count) { repeat_ = count; }
  void AppendNextCut() { appendNextCut_ = true; }
  bool TakeAppendNextCut();  // whether this cut appends to the clipboard's text

  // Every edit is one step, unless it falls between BeginUndo and EndUndo. Undo and Redo
  // give false when there is nothing to take back or make again; an undo inside a group
  // closes the group first.
  void BeginUndo();
  void EndUndo();
  bool Undo();
  bool Redo();
  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }
  void ClearUndo() { history_.Clear(); }

  // Any change since the text was loaded or SetModified(false), an undo included.
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  EditorSettings& settings() { return settings_; }
  const EditorSettings& settings() const { return settings_; }
  FindSettings& find() { return find_; }
  const FindSettings& find() const { return find_; }

  // Bookmarks mark lines and move with them; a line that goes takes its bookmark along.
  const std::set<int>& Bookmarks() const { return bookmarks_; }
  bool SetBookmark(int line, bool on);  // false for no such line
  void ClearBookmarks() { bookmarks_.clear(); }

  int TabSize() const;  // the setting, at least 1
  // Columns as shown, tabs going to the next multiple of the tab size, and back: a view
  // column inside a tab gives the tab's own column.
  int ViewColumn(int line, int column) const;
  int BufferColumn(int line, int viewColumn) const;
  int WidestLine() const;  // in columns as shown
  const View& view() const { return view_; }
  void SetTop(int line);     // kept inside the text
  void SetLeft(int column);  // kept inside the widest line
  void SetViewSize(int rows, int columns);
  void ScrollToCaret();  // the least scroll that shows the caret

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
  int RunCommand(unsigned command, std::intptr_t argument, Clipboard* clipboard);
  // Lines [first, first + count) become `with`: the one change of the lines, recorded.
  void Splice(int first, int count, std::vector<std::string> with);
  void Apply(const LineChange& change, bool forward);
  void MoveBookmarks(const LineChange& change, bool forward);
  Selection Marks() const { return {caret_, anchor_}; }

  std::vector<std::string> lines_;
  Position caret_;
  Position anchor_;
  int goalColumn_ = 0;  // the view column of the last move up or down, made from goalFrom_
  Position goalFrom_{-1, -1};
  UndoHistory history_;
  bool modified_ = false;
  EditorSettings settings_;
  FindSettings find_;
  std::set<int> bookmarks_;
  View view_;
  int repeat_ = 1;
  bool appendNextCut_ = false;
};

}  // namespace qzhost
