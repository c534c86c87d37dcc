/*
 * Answers the window messages that a TextBuffer can settle alone. AnswerTextMessage looks the
 * number up in kMessages, calls that row's function with wParam and lParam, and hands back its
 * result with the row's changes flag; a number with no row is left to the caller. The functions
 * keep no state of their own: settings, caret, view, bookmarks and undo steps live in the buffer.
 */
#include "standin/model/editor_messages.h"

#include "host/edit_range.h"
#include "host/messages.h"
#include "standin/model/command_functions.h"

namespace qzhost {
namespace {

using W = std::uintptr_t;
using L = std::intptr_t;

// A line number comes as the low 32 bits of wParam, as the plug-in sends it.
int AsLine(W wParam) { return static_cast<int>(static_cast<std::uint32_t>(wParam)); }

// The functions that set a switch take any nonzero wParam as on and answer 1, whether or not the
// value was new.
L EnableTabExpand(TextBuffer& b, W on, L) {
  b.settings().expandTabs = on != 0;
  return 1;
}
L IsTabExpandEnabled(TextBuffer& b, W, L) { return b.settings().expandTabs; }
L GetTabSize(TextBuffer& b, W, L) { return b.settings().tabSize; }
L SetReadOnly(TextBuffer& b, W on, L) {
  b.settings().readOnly = on != 0;
  return 1;
}
L IsReadOnly(TextBuffer& b, W, L) { return b.settings().readOnly; }
L EnableOvertype(TextBuffer& b, W on, L) {
  b.settings().overtype = on != 0;
  return 1;
}
L IsOvertypeEnabled(TextBuffer& b, W, L) { return b.settings().overtype; }
L IsCaseSensitiveEnabled(TextBuffer& b, W, L) { return b.find().matchCase; }
L IsWholeWordEnabled(TextBuffer& b, W, L) { return b.find().wholeWord; }
L GetTopIndex(TextBuffer& b, W, L) { return b.view().top; }
L GetVisibleLineCount(TextBuffer& b, W, L) { return b.view().rows; }
L GetLineCount(TextBuffer& b, W, L) { return b.LineCount(); }
L GetLineLength(TextBuffer& b, W line, L) { return b.GetLineLength(AsLine(line)); }
// lParam carries an address here, so it must point to an EditRange that this process can read
// during the call.
L SetSel(TextBuffer& b, W, L range) { return b.SetSel(reinterpret_cast<const qz::EditRange*>(range)); }
// Inserting the empty text puts nothing in place of the selection, which deletes it.
L DeleteSel(TextBuffer& b, W, L) { return b.InsertAtCaret(""); }
L IsModified(TextBuffer& b, W, L) { return b.Modified(); }
L SetModified(TextBuffer& b, W on, L) {
  b.SetModified(on != 0);
  return 1;
}
L IsCrLfEnabled(TextBuffer&, W, L) { return 1; }  // lines are joined with CR LF
L CanUndo(TextBuffer& b, W, L) { return b.CanUndo(); }
L CanRedo(TextBuffer& b, W, L) { return b.CanRedo(); }
L CanCut(TextBuffer& b, W, L) { return b.HasSelection() && !b.settings().readOnly; }
L CanCopy(TextBuffer& b, W, L) { return b.HasSelection(); }
L Redo(TextBuffer& b, W, L) { return b.Redo(); }
L ClearUndoBuffer(TextBuffer& b, W, L) {
  b.ClearUndo();
  return 1;
}
L Undo(TextBuffer& b, W, L) { return b.Undo(); }
L SetBookmark(TextBuffer& b, W line, L on) { return b.SetBookmark(AsLine(line), on != 0); }
L GetBookmark(TextBuffer& b, W line, L) { return static_cast<L>(b.Bookmarks().count(AsLine(line))); }

L SetTopIndex(TextBuffer& b, W wParam, L) {
  int line = AsLine(wParam);
  // AsLine turns 0xFFFFFFFF into -1, so the line is checked before the view moves; a refused one
  // leaves the view as it was.
  if (!b.HasLine(line)) return 0;
  b.SetTop(line);
  return 1;
}

// Lines are stored without their breaks: two lines of 3 and 4 bytes give 2 * 1 + 3 + 4 = 9, and a
// single empty line gives 0. The sum walks the whole text on each call.
L GetTextLength(TextBuffer& b, W, L) {
  L length = 2 * (b.LineCount() - 1);  // CR LF between lines
  for (int l = 0; l < b.LineCount(); ++l) length += static_cast<L>(b.Line(l).size());
  return length;
}

// The caret keeps its place in the text: below the line it moves up with it, on it to
// the start of the line that follows.
L DeleteLine(TextBuffer& b, W wParam, L) {
  int line = AsLine(wParam);
  Position caret = b.caret();
  // Both refusals come before BeginUndo, so that the early return leaves no step open.
  if (!b.HasLine(line) || b.settings().readOnly) return 0;
  b.BeginUndo();  // the caret's new place is the step's, for a redo
  b.ReplaceLines(line, 1, {});
  if (caret.line > line) --caret.line;
  else if (caret.line == line) caret.column = 0;
  b.SetCaret(caret);
  b.EndUndo();
  return 1;
}

L SelectLine(TextBuffer& b, W wParam, L) {
  int line = AsLine(wParam);
  if (!b.HasLine(line)) return 0;
  SelectLines(b, line, line);
  // The command of the same name has no such scroll; the message brings the caret's end of the
  // selection into view itself.
  b.ScrollToCaret();
  return 1;
}

struct MessageRow {
  unsigned number;
  const char* name;
  // Fixed for the message, not for the call: a SETTOPINDEX that is refused still reports true,
  // while SETREADONLY and SETMODIFIED report false although they write to the buffer.
  bool changes;  // else it only asks
  L (*answer)(TextBuffer&, W, L);
};

// In the host's order.
const MessageRow kMessages[] = {
    {2835, "ENABLETABEXPAND", false, EnableTabExpand},
    {2836, "ISTABEXPANDENABLED", false, IsTabExpandEnabled},
    {2846, "GETTABSIZE", false, GetTabSize},
    {kMsgSetReadOnly, "SETREADONLY", false, SetReadOnly},
    {2874, "ISREADONLY", false, IsReadOnly},
    {2924, "ENABLEOVERTYPE", false, EnableOvertype},
    {2934, "ISOVERTYPEENABLED", false, IsOvertypeEnabled},
    {2954, "ISCASESENSITIVEENABLED", false, IsCaseSensitiveEnabled},
    {2974, "ISWHOLEWORDENABLED", false, IsWholeWordEnabled},
    {kMsgSetTopIndex, "SETTOPINDEX", true, SetTopIndex},
    {kMsgGetTopIndex, "GETTOPINDEX", false, GetTopIndex},
    {3004, "GETVISIBLELINECOUNT", false, GetVisibleLineCount},
    {3374, "GETTEXTLENGTH", false, GetTextLength},
    {qz::GETLINECOUNT, "GETLINECOUNT", false, GetLineCount},
    {qz::GETLINELENGTH, "GETLINELENGTH", false, GetLineLength},
    {3424, "DELETELINE", true, DeleteLine},
    {qz::SETSEL, "SETSEL", true, SetSel},
    {3459, "SELECTLINE", true, SelectLine},
    {3464, "DELETESEL", true, DeleteSel},
    {kMsgIsModified, "ISMODIFIED", false, IsModified},
    {3485, "SETMODIFIED", false, SetModified},
    {3504, "ISCRLFENABLED", false, IsCrLfEnabled},
    {kMsgCanUndo, "CANUNDO", false, CanUndo},
    {kMsgCanRedo, "CANREDO", false, CanRedo},
    {4344, "CANCUT", false, CanCut},
    {4354, "CANCOPY", false, CanCopy},
    {kMsgRedo, "REDO", true, Redo},
    {4375, "CLEARUNDOBUFFER", false, ClearUndoBuffer},
    {kMsgUndo, "UNDO", true, Undo},
    {kMsgSetBookmark, "SETBOOKMARK", true, SetBookmark},
    {kMsgGetBookmark, "GETBOOKMARK", false, GetBookmark},
};

// The first row with the number wins, so a number must stand in the table only once.
const MessageRow* FindMessage(unsigned number) {
  for (const MessageRow& row : kMessages)
    if (row.number == number) return &row;
  return nullptr;
}

}  // namespace

bool AnswerTextMessage(TextBuffer& buffer, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam, std::intptr_t* result, bool* changed) {
  const MessageRow* row = FindMessage(message);
  // *result and *changed stay untouched here, so the caller must not read them after false.
  if (!row) return false;
  *result = row->answer(buffer, wParam, lParam);
  if (changed) *changed = row->changes;
  return true;
}

const char* TextMessageName(unsigned message) {
  const MessageRow* row = FindMessage(message);
  return row ? row->name : nullptr;
}

}  // namespace qzhost
