// The editor control's commands (EXECUTECMD), one row each in the host's numbering: what
// each does to a TextBuffer, or that the host window carries it out with a dialog, or that
// the stand-in does not carry it out.
#pragma once

#include <cstdint>

#include "standin/model/text_buffer.h"

namespace qzhost {

// The commands that the stand-in's code names; the host's numbers.
enum Command : unsigned {
  kWordRight = 103,
  kWordLeft = 108,
  kUpperCaseSelection = 125,
  kUndo = 129,
  kSelectLine = 136,
  kSelectAll = 137,
  kRedo = 139,
  kPaste = 140,
  kPageUp = 144,
  kPageDown = 146,
  kLowerCaseSelection = 147,
  kLineUp = 149,
  kLineTranspose = 150,
  kLineStart = 151,
  kLineEnd = 155,
  kLineDown = 157,
  kLineDelete = 160,
  kHome = 165,
  kGoToLine = 168,
  kFindReplace = 169,
  kReplace = 170,
  kReplaceAllInBuffer = 171,
  kReplaceAllInSelection = 172,
  kFindPrevious = 174,
  kFindNext = 176,
  kFind = 178,
  kSetFindText = 179,
  kSetReplaceText = 180,
  kToggleOvertype = 186,
  kSetRepeatCount = 187,
  kDocumentStart = 189,
  kDocumentEnd = 191,
  kDeleteBack = 194,
  kDelete = 195,
  kCut = 197,
  kCopy = 198,
  kCharRight = 201,
  kCharLeft = 203,
  kBookmarkToggle = 204,
  kInsertChar = 211,
  kNewLine = 212,
  kProperties = 224,
  kBeginUndo = 225,  // the edits up to the matching kEndUndo are one step; they nest
  kEndUndo = 226,
};

enum class CommandKind {
  kMove,     // moves the caret or the selection, which the view then shows
  kEdit,     // changes the text: refused in a read-only document
  kView,     // scrolls the view; the caret stays in it
  kSetting,  // changes a setting, a bookmark or the find text
  kHistory,  // undo, redo and their grouping: once, outside any step
  kDialog,   // the host window asks the user with a dialog, then tells the model
  kNone,     // not carried out: answered with 0
};

struct CommandContext {
  std::intptr_t argument = 0;
  Clipboard* clipboard = nullptr;  // null: the clipboard's commands give 0
};

struct CommandRow {
  unsigned number;
  const char* name;
  CommandKind kind;
  int (*run)(TextBuffer&, const CommandContext&);  // null for kDialog and kNone
};

const CommandRow* FindCommand(unsigned number);  // nullptr for a number with no name
const char* CommandName(unsigned number);        // nullptr likewise
// Whether the stand-in carries the command out, in the model or with a dialog.
bool IsCarriedOut(unsigned number);

}  // namespace qzhost
