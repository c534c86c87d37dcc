// The functions behind the rows of the command table (editor_commands.cpp): the moves, the
// selection, the view, the bookmarks and the settings in move_commands.cpp, the edits in
// edit_commands.cpp, finding and replacing in find_commands.cpp. Each gives the command's
// result: 1 when carried out, also where there was nothing to move or change; 0 when it
// could not be (no match, no bookmark, no clipboard).
#pragma once

#include "standin/model/editor_commands.h"
#include "standin/model/text_motions.h"

namespace qzhost {

using Motion = Position (*)(const TextBuffer&, Position);

template <Motion to>
int Move(TextBuffer& b, const CommandContext&) {
  b.SetCaret(to(b, b.caret()));
  return 1;
}

template <Motion to>
int Extend(TextBuffer& b, const CommandContext&) {
  b.SetCaret(to(b, b.caret()), true);
  return 1;
}

// The lines a line command works on: those the selection touches, without the last one
// when the selection ends at its start; with no selection, the caret's line.
void SelectedLines(const TextBuffer& b, int* first, int* last);
// Behind the line break that ends the line; on the last line, its end.
Position BehindLine(const TextBuffer& b, int line);
// Selects the lines whole, with the line break behind the last one.
void SelectLines(TextBuffer& b, int first, int last);

// move_commands.cpp
int LineUp(TextBuffer& b, const CommandContext&);
int LineUpExtend(TextBuffer& b, const CommandContext&);
int LineDown(TextBuffer& b, const CommandContext&);
int LineDownExtend(TextBuffer& b, const CommandContext&);
int PageUp(TextBuffer& b, const CommandContext&);
int PageUpExtend(TextBuffer& b, const CommandContext&);
int PageDown(TextBuffer& b, const CommandContext&);
int PageDownExtend(TextBuffer& b, const CommandContext&);
int WindowStart(TextBuffer& b, const CommandContext&);
int WindowEnd(TextBuffer& b, const CommandContext&);
int WindowLeftEdge(TextBuffer& b, const CommandContext&);
int WindowRightEdge(TextBuffer& b, const CommandContext&);
int ScrollUp(TextBuffer& b, const CommandContext&);
int ScrollDown(TextBuffer& b, const CommandContext&);
int ScrollLeft(TextBuffer& b, const CommandContext&);
int ScrollRight(TextBuffer& b, const CommandContext&);
int ScrollCaretToTop(TextBuffer& b, const CommandContext&);
int ScrollCaretToCenter(TextBuffer& b, const CommandContext&);
int ScrollCaretToBottom(TextBuffer& b, const CommandContext&);
int SelectLine(TextBuffer& b, const CommandContext&);
int SelectParagraph(TextBuffer& b, const CommandContext&);
int SelectAll(TextBuffer& b, const CommandContext&);
int SwapAnchor(TextBuffer& b, const CommandContext&);
int ClearSelection(TextBuffer& b, const CommandContext&);
int BookmarkToggle(TextBuffer& b, const CommandContext&);
int BookmarkNext(TextBuffer& b, const CommandContext&);
int BookmarkPrevious(TextBuffer& b, const CommandContext&);
int BookmarkFirst(TextBuffer& b, const CommandContext&);
int BookmarkLast(TextBuffer& b, const CommandContext&);
int BookmarkClearAll(TextBuffer& b, const CommandContext&);
int OvertypeToggle(TextBuffer& b, const CommandContext&);
int OvertypeOn(TextBuffer& b, const CommandContext&);
int OvertypeOff(TextBuffer& b, const CommandContext&);
int SetRepeatCount(TextBuffer& b, const CommandContext&);
int AppendNextCut(TextBuffer& b, const CommandContext&);
int Undo(TextBuffer& b, const CommandContext&);
int Redo(TextBuffer& b, const CommandContext&);
int BeginUndo(TextBuffer& b, const CommandContext&);
int EndUndo(TextBuffer& b, const CommandContext&);

// edit_commands.cpp
int WordUpperCase(TextBuffer& b, const CommandContext&);
int WordLowerCase(TextBuffer& b, const CommandContext&);
int WordCapitalize(TextBuffer& b, const CommandContext&);
int UpperCaseSelection(TextBuffer& b, const CommandContext&);
int LowerCaseSelection(TextBuffer& b, const CommandContext&);
int CharTranspose(TextBuffer& b, const CommandContext&);
int WordTranspose(TextBuffer& b, const CommandContext&);
int LineTranspose(TextBuffer& b, const CommandContext&);
int Delete(TextBuffer& b, const CommandContext&);
int DeleteBack(TextBuffer& b, const CommandContext&);
int WordDeleteToStart(TextBuffer& b, const CommandContext&);
int WordDeleteToEnd(TextBuffer& b, const CommandContext&);
int LineDeleteToStart(TextBuffer& b, const CommandContext&);
int LineDeleteToEnd(TextBuffer& b, const CommandContext&);
int LineDelete(TextBuffer& b, const CommandContext&);
int LineCut(TextBuffer& b, const CommandContext&);
int SentenceCut(TextBuffer& b, const CommandContext&);
int Cut(TextBuffer& b, const CommandContext&);
int Copy(TextBuffer& b, const CommandContext&);
int Paste(TextBuffer& b, const CommandContext&);
int LineOpenAbove(TextBuffer& b, const CommandContext&);
int LineOpenBelow(TextBuffer& b, const CommandContext&);
int NewLine(TextBuffer& b, const CommandContext&);
int InsertChar(TextBuffer& b, const CommandContext&);
int IndentSelection(TextBuffer& b, const CommandContext&);
int UnindentSelection(TextBuffer& b, const CommandContext&);
int TabifySelection(TextBuffer& b, const CommandContext&);
int UntabifySelection(TextBuffer& b, const CommandContext&);
int IndentToPrevious(TextBuffer& b, const CommandContext&);
int DeleteHorizontalSpace(TextBuffer& b, const CommandContext&);
int DeleteBlankLines(TextBuffer& b, const CommandContext&);

// find_commands.cpp
int FindNext(TextBuffer& b, const CommandContext&);
int FindPrevious(TextBuffer& b, const CommandContext&);
int FindNextWord(TextBuffer& b, const CommandContext&);
int FindPreviousWord(TextBuffer& b, const CommandContext&);
int FindMarkAll(TextBuffer& b, const CommandContext&);
int SetFindText(TextBuffer& b, const CommandContext&);
int SetReplaceText(TextBuffer& b, const CommandContext&);
int ReplaceOne(TextBuffer& b, const CommandContext&);
int ReplaceAllInBuffer(TextBuffer& b, const CommandContext&);
int ReplaceAllInSelection(TextBuffer& b, const CommandContext&);

}  // namespace qzhost
