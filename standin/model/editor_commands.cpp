/*
 * Holds the one table that ties a command's number to its name, kind and function, and the lookups
 * over it. FindCommand searches the table, and the other two lookups go through it, so they agree
 * on which numbers exist. The table is constant and lasts as long as the program, so a row or name
 * handed out stays valid and is not freed. Rows must stay in ascending order of number: the search
 * relies on it, and a row out of place could go unfound without any error. Numbers have gaps, such
 * as 166 and 181 to 183, so a number is not an index.
 */
#include "standin/model/editor_commands.h"

#include <algorithm>
#include <iterator>

#include "standin/model/command_functions.h"

namespace qzhost {
namespace {

using K = CommandKind;

// Every command of the host, in its order. The rows with no function are carried out by
// the host window (kDialog) or not at all (kNone): undoing "changes", regular expressions
// and the numbers that name no command.
const CommandRow kCommands[] = {
    {100, "WORDUPPERCASE", K::kEdit, WordUpperCase},
    {101, "WORDTRANSPOSE", K::kEdit, WordTranspose},
    {102, "WORDRIGHTEXTEND", K::kMove, Extend<WordRight>},
    {103, "WORDRIGHT", K::kMove, Move<WordRight>},
    {104, "WORDENDRIGHT", K::kMove, Move<WordEndRight>},
    {105, "WORDENDRIGHTEXTEND", K::kMove, Extend<WordEndRight>},
    {106, "WORDLOWERCASE", K::kEdit, WordLowerCase},
    {107, "WORDLEFTEXTEND", K::kMove, Extend<WordLeft>},
    {108, "WORDLEFT", K::kMove, Move<WordLeft>},
    {109, "WORDENDLEFT", K::kMove, Move<WordEndLeft>},
    {110, "WORDENDLEFTEXTEND", K::kMove, Extend<WordEndLeft>},
    {111, "WORDDELETETOSTART", K::kEdit, WordDeleteToStart},
    {112, "WORDDELETETOEND", K::kEdit, WordDeleteToEnd},
    {113, "WORDCAPITALIZE", K::kEdit, WordCapitalize},
    {114, "WINDOWSTART", K::kMove, WindowStart},
    {115, "WINDOWSCROLLUP", K::kView, ScrollUp},
    {116, "WINDOWSCROLLTOTOP", K::kView, ScrollCaretToTop},
    {117, "WINDOWSCROLLTOCENTER", K::kView, ScrollCaretToCenter},
    {118, "WINDOWSCROLLTOBOTTOM", K::kView, ScrollCaretToBottom},
    {119, "WINDOWSCROLLRIGHT", K::kView, ScrollRight},
    {120, "WINDOWSCROLLLEFT", K::kView, ScrollLeft},
    {121, "WINDOWSCROLLDOWN", K::kView, ScrollDown},
    {122, "WINDOWRIGHTEDGE", K::kMove, WindowRightEdge},
    {123, "WINDOWLEFTEDGE", K::kMove, WindowLeftEdge},
    {124, "WINDOWEND", K::kMove, WindowEnd},
    {125, "UPPERCASESELECTION", K::kEdit, UpperCaseSelection},
    {126, "UNTABIFYSELECTION", K::kEdit, UntabifySelection},
    {127, "UNINDENTSELECTION", K::kEdit, UnindentSelection},
    {128, "UNDOCHANGES", K::kNone, nullptr},
    {129, "UNDO", K::kHistory, Undo},
    {130, "TABIFYSELECTION", K::kEdit, TabifySelection},
    {131, "SENTENCERIGHT", K::kMove, Move<SentenceRight>},
    {132, "SENTENCELEFT", K::kMove, Move<SentenceLeft>},
    {133, "SENTENCECUT", K::kEdit, SentenceCut},
    {134, "SELECTSWAPANCHOR", K::kMove, SwapAnchor},
    {135, "SELECTPARA", K::kMove, SelectParagraph},
    {136, "SELECTLINE", K::kMove, SelectLine},
    {137, "SELECTALL", K::kMove, SelectAll},
    {138, "REDOCHANGES", K::kNone, nullptr},
    {139, "REDO", K::kHistory, Redo},
    {140, "PASTE", K::kEdit, Paste},
    {141, "PARAUP", K::kMove, Move<ParagraphUp>},
    {142, "PARADOWN", K::kMove, Move<ParagraphDown>},
    {143, "PAGEUPEXTEND", K::kMove, PageUpExtend},
    {144, "PAGEUP", K::kMove, PageUp},
    {145, "PAGEDOWNEXTEND", K::kMove, PageDownExtend},
    {146, "PAGEDOWN", K::kMove, PageDown},
    {147, "LOWERCASESELECTION", K::kEdit, LowerCaseSelection},
    {148, "LINEUPEXTEND", K::kMove, LineUpExtend},
    {149, "LINEUP", K::kMove, LineUp},
    {150, "LINETRANSPOSE", K::kEdit, LineTranspose},
    {151, "LINESTART", K::kMove, Move<LineStart>},
    {152, "LINEOPENBELOW", K::kEdit, LineOpenBelow},
    {153, "LINEOPENABOVE", K::kEdit, LineOpenAbove},
    {154, "LINEENDEXTEND", K::kMove, Extend<LineEnd>},
    {155, "LINEEND", K::kMove, Move<LineEnd>},
    {156, "LINEDOWNEXTEND", K::kMove, LineDownExtend},
    {157, "LINEDOWN", K::kMove, LineDown},
    {158, "LINEDELETETOSTART", K::kEdit, LineDeleteToStart},
    {159, "LINEDELETETOEND", K::kEdit, LineDeleteToEnd},
    {160, "LINEDELETE", K::kEdit, LineDelete},
    {161, "LINECUT", K::kEdit, LineCut},
    {162, "INDENTTOPREV", K::kEdit, IndentToPrevious},
    {163, "INDENTSELECTION", K::kEdit, IndentSelection},
    {164, "HOMEEXTEND", K::kMove, Extend<SmartHome>},
    {165, "HOME", K::kMove, Move<SmartHome>},
    {167, "GOTOINDENTATION", K::kMove, Move<Indentation>},
    {168, "GOTOLINE", K::kDialog, nullptr},
    {169, "FINDREPLACE", K::kDialog, nullptr},
    {170, "REPLACE", K::kEdit, ReplaceOne},
    {171, "REPLACEALLINBUFFER", K::kEdit, ReplaceAllInBuffer},
    {172, "REPLACEALLINSELECTION", K::kEdit, ReplaceAllInSelection},
    {173, "FINDPREVWORD", K::kMove, FindPreviousWord},
    {174, "FINDPREV", K::kMove, FindPrevious},
    {175, "FINDNEXTWORD", K::kMove, FindNextWord},
    {176, "FINDNEXT", K::kMove, FindNext},
    {177, "FINDMARKALL", K::kSetting, FindMarkAll},
    {178, "FIND", K::kDialog, nullptr},
    {179, "SETFINDTEXT", K::kSetting, SetFindText},
    {180, "SETREPLACETEXT", K::kSetting, SetReplaceText},
    {184, "END", K::kMove, Move<LineEnd>},
    {186, "TOGGLEOVERTYPE", K::kSetting, OvertypeToggle},
    {187, "SETREPEATCOUNT", K::kSetting, SetRepeatCount},
    {188, "DOCUMENTSTARTEXTEND", K::kMove, Extend<DocumentStart>},
    {189, "DOCUMENTSTART", K::kMove, Move<DocumentStart>},
    {190, "DOCUMENTENDEXTEND", K::kMove, Extend<DocumentEnd>},
    {191, "DOCUMENTEND", K::kMove, Move<DocumentEnd>},
    {192, "DELETEHORIZONTALSPACE", K::kEdit, DeleteHorizontalSpace},
    {193, "DELETEBLANKLINES", K::kEdit, DeleteBlankLines},
    {194, "DELETEBACK", K::kEdit, DeleteBack},
    {195, "DELETE", K::kEdit, Delete},
    {196, "CUTSELECTION", K::kEdit, Cut},
    {197, "CUT", K::kEdit, Cut},
    {198, "COPY", K::kMove, Copy},
    {199, "CHARTRANSPOSE", K::kEdit, CharTranspose},
    {200, "CHARRIGHTEXTEND", K::kMove, Extend<CharRight>},
    {201, "CHARRIGHT", K::kMove, Move<CharRight>},
    {202, "CHARLEFTEXTEND", K::kMove, Extend<CharLeft>},
    {203, "CHARLEFT", K::kMove, Move<CharLeft>},
    {204, "BOOKMARKTOGGLE", K::kSetting, BookmarkToggle},
    {205, "BOOKMARKPREV", K::kMove, BookmarkPrevious},
    {206, "BOOKMARKNEXT", K::kMove, BookmarkNext},
    {207, "BOOKMARKCLEARALL", K::kSetting, BookmarkClearAll},
    {208, "BOOKMARKJUMPTOFIRST", K::kMove, BookmarkFirst},
    {209, "BOOKMARKJUMPTOLAST", K::kMove, BookmarkLast},
    {210, "APPENDNEXTCUT", K::kSetting, AppendNextCut},
    {211, "INSERTCHAR", K::kEdit, InsertChar},
    {212, "NEWLINE", K::kEdit, NewLine},
    {224, "PROPERTIES", K::kDialog, nullptr},
    {225, "BEGINUNDO", K::kHistory, BeginUndo},
    {226, "ENDUNDO", K::kHistory, EndUndo},
    {227, "RESERVED3", K::kNone, nullptr},
    {228, "TOGGLEREGEXP", K::kNone, nullptr},
    {229, "CLEARSELECTION", K::kMove, ClearSelection},
    {230, "REGEXPON", K::kNone, nullptr},
    {231, "REGEXPOFF", K::kNone, nullptr},
    {240, "OVERTYPEON", K::kSetting, OvertypeOn},
    {241, "OVERTYPEOFF", K::kSetting, OvertypeOff},
    {242, "LAST", K::kNone, nullptr},
};

}  // namespace

// Gives the row for the number, or null when the table has none, as for 0, 166 or 243. A row that
// is found can still have a null function: 168 is a kDialog row and 128 a kNone row, both without
// one. Code that calls through the row has to check the function as well as the row.
const CommandRow* FindCommand(unsigned number) {
  // In number order, so the row is found by halving.
  auto row = std::lower_bound(std::begin(kCommands), std::end(kCommands), number,
                              [](const CommandRow& r, unsigned n) { return r.number < n; });
  // lower_bound gives the first row whose number is not below the one sought, which need not be a
  // match. For 165 it is that command's own row; for 166 it is the row of 167, so the numbers
  // differ and the result is null. For 243 it is the end of the table, where there is no row to
  // read, so the end test has to stand before the comparison.
  return row != std::end(kCommands) && row->number == number ? row : nullptr;
}

// A name says only that the number is in the table, not that the command does anything: 227 gives
// "RESERVED3", though its kind is kNone.
const char* CommandName(unsigned number) {
  const CommandRow* row = FindCommand(number);
  // Null for an unknown number, which must not be made into a std::string; the Quote overload for
  // pointers writes it as null.
  return row ? row->name : nullptr;
}

// Tells whether the host acts on the number at all, judged by the row's kind and not by its
// function. So 178, a kDialog row, gives true although its function is null, and true is no leave
// to call the function unchecked.
bool IsCarriedOut(unsigned number) {
  const CommandRow* row = FindCommand(number);
  // An unknown number such as 166 and a kNone row such as 128 both give false, so the caller
  // cannot tell them apart here; FindCommand can. The null test comes first because the kind is
  // read through the row.
  return row && row->kind != CommandKind::kNone;
}

}  // namespace qzhost
