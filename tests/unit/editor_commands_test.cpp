// The editor commands on the text model, one row a command: the document before and after,
// written with its marks, '|' the caret and '^' the other end of the selection.
#include "standin/model/editor_commands.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "standin/model/editor_messages.h"

namespace qzhost {
namespace {

void Load(TextBuffer& b, const std::string& marked) {
  std::string text;
  Position at, caret, anchor{-1, -1};
  for (char c : marked) {
    if (c == '|') {
      caret = at;
    } else if (c == '^') {
      anchor = at;
    } else {
      text += c;
      at = c == '\n' ? Position{at.line + 1, 0} : Position{at.line, at.column + 1};
    }
  }
  b.SetText(text);
  b.SetSelection(caret, anchor.line < 0 ? caret : anchor);
}

std::string Marked(const TextBuffer& b) {
  std::string out;
  for (int l = 0; l < b.LineCount(); ++l) {
    if (l) out += '\n';
    const std::string& line = b.Line(l);
    for (int c = 0; c <= static_cast<int>(line.size()); ++c) {
      if (b.caret() == Position{l, c}) out += '|';
      if (b.anchor() == Position{l, c} && b.HasSelection()) out += '^';
      if (c < static_cast<int>(line.size())) out += line[c];
    }
  }
  return out;
}

std::string Trace(unsigned command, const char* before) {
  const char* name = CommandName(command);
  return std::string(name ? name : "?") + " on \"" + before + "\"";
}

// A change is one undo step, which gives the text and the marks back; no change, no step
// (but for a command repeated until its changes undid themselves).
void ExpectOneStepOrNone(TextBuffer& b, const std::string& before) {
  TextBuffer original;
  Load(original, before);
  if (!b.CanUndo()) {
    EXPECT_EQ(b.Text(), original.Text()) << "a change with no undo step";
    return;
  }
  ASSERT_TRUE(b.Undo());
  EXPECT_EQ(Marked(b), before);
  EXPECT_FALSE(b.CanUndo());
}

struct Row {
  unsigned command;
  const char* before;
  const char* after;
  int result = 1;
  std::intptr_t argument = 0;
};

const Row kMovesAndEdits[] = {
    {100, "foo b|ar baz", "foo BAR| baz"},                 // WORDUPPERCASE: the word at the caret
    {100, "foo |  bar", "foo   BAR|"},                     //   or the next one
    {100, "^foo bar|", "^FOO BAR|"},                       //   or the selection
    {101, "one tw|o three", "one three two|"},             // WORDTRANSPOSE
    {101, "one two|", "two one|"},                         //   after the last word
    {101, "one|", "one|"},                                 //   one word: nothing
    {102, "f|oo bar", "f^oo |bar"},                        // WORDRIGHTEXTEND
    {103, "f|oo bar.baz", "foo |bar.baz"},                 // WORDRIGHT
    {103, "foo |bar.baz", "foo bar|.baz"},                 //   marks are words of their own
    {103, "foo|\nbar", "foo\n|bar"},                       //   a line's end is a stop
    {104, "foo| bar baz", "foo bar| baz"},                 // WORDENDRIGHT
    {104, "foo|\n\n  bar", "foo\n\n  bar|"},               //   over line ends
    {105, "|foo bar", "^foo| bar"},                        // WORDENDRIGHTEXTEND
    {106, "FOO| BAR", "foo| BAR"},                         // WORDLOWERCASE
    {107, "foo ba|r", "foo |ba^r"},                        // WORDLEFTEXTEND
    {108, "foo bar|", "foo |bar"},                         // WORDLEFT
    {108, "a\n|b", "a|\nb"},                               //   a line's start is a stop
    {109, "foo bar b|az", "foo bar| baz"},                 // WORDENDLEFT
    {109, "foo\n  b|ar", "foo|\n  bar"},                   //   over line starts
    {110, "foo b|ar", "foo| b^ar"},                        // WORDENDLEFTEXTEND
    {111, "foo bar|", "foo |"},                            // WORDDELETETOSTART
    {112, "|foo bar", "|bar"},                             // WORDDELETETOEND
    {112, "a^bc|d", "a|d"},                                //   a selection goes as one
    {113, "hello wORLD|", "hello World|"},                 // WORDCAPITALIZE
    {113, "^the quick_fox|", "^The Quick_fox|"},           //   every word of a selection
    {125, "a^bc|d", "a^BC|d"},                             // UPPERCASESELECTION
    {126, "\t x|\n\t", "     x|\n\t"},                     // UNTABIFYSELECTION: the caret line
    {127, "\ta|b", "a|b"},                                 // UNINDENTSELECTION: a tab
    {127, "      x|", "  x|"},                             //   or a tab's width of blanks
    {130, "^      x\n  y|", "^\t  x\n  y|"},               // TABIFYSELECTION
    {131, "One| two. Three? Four", "One two. |Three? Four"},  // SENTENCERIGHT
    {131, "One.|  Two", "One.  |Two"},                     //   from the gap: the next start
    {131, "One|\n\nTwo", "One\n\n|Two"},                   //   a paragraph ends a sentence
    {132, "One. Two th|ree", "One. |Two three"},           // SENTENCELEFT
    {132, "One. |Two", "|One. Two"},                       //   at a start: the one before
    {132, "One\n\n|Two", "|One\n\nTwo"},
    {134, "a^bc|d", "a|bc^d"},                             // SELECTSWAPANCHOR
    {135, "a\n\nb|\nc\n\nd", "a\n\n^b\nc\n|\nd"},          // SELECTPARA
    {135, "a|\n\n", "^a\n|\n"},
    {136, "a\nb|c\nd", "a\n^bc\n|d"},                      // SELECTLINE
    {136, "a\nb|c", "a\n^bc|"},                            //   the last line
    {136, "^a\nb\n|c", "^a\nb\n|c"},                       //   the lines selected, again
    {137, "a\nb|", "^a\nb|"},                              // SELECTALL
    {141, "a\n\nb\nc|", "a\n|\nb\nc"},                     // PARAUP
    {142, "a\nb|\n\nc\nd", "a\nb\n|\nc\nd"},               // PARADOWN
    {142, "a\nb\n|\nc\nd", "a\nb\n\nc\nd|"},               //   the last paragraph: the end
    {147, "A|BC^D", "A|bc^D"},                             // LOWERCASESELECTION
    {148, "ab\ncd|", "ab|\ncd^"},                          // LINEUPEXTEND
    {149, "ab\ncd|ef", "ab|\ncdef"},                       // LINEUP
    {150, "aa\nb|b\ncc", "bb\naa\nc|c"},                   // LINETRANSPOSE: with the line above
    {150, "a\nb|", "b\na|"},                               //   on the last line
    {150, "a|\nb", "a|\nb"},                               //   on the first: nothing
    {151, "  ab|c", "|  abc"},                             // LINESTART
    {152, "a|b\nc", "ab\n|\nc"},                           // LINEOPENBELOW
    {153, "a\nb|c", "a\n|\nbc"},                           // LINEOPENABOVE
    {154, "a|bc", "a^bc|"},                                // LINEENDEXTEND
    {155, "a|bc\nd", "abc|\nd"},                           // LINEEND
    {156, "a|b\ncd", "a^b\nc|d"},                          // LINEDOWNEXTEND
    {157, "ab|cd\nx", "abcd\nx|"},                         // LINEDOWN
    {158, "ab|cd", "|cd"},                                 // LINEDELETETOSTART
    {159, "ab|cd\ne", "ab|\ne"},                           // LINEDELETETOEND
    {159, "ab|\ne", "ab|\ne"},                             //   at the end: nothing
    {160, "a\nb|c\nd", "a\n|d"},                           // LINEDELETE
    {160, "a\n^b\nc|\nd", "a\n|d"},                        //   the lines selected
    {160, "o|ne", "|"},                                    //   the last line is emptied
    {162, "  a\n\nb|", "  a\n\n  b|"},                     // INDENTTOPREV
    {162, "a|", "a|"},                                     //   no line above
    {163, "a|b\nc", "\ta|b\nc"},                           // INDENTSELECTION
    {163, "^a\n\nb\n|c", "^\ta\n\n\tb\n|c"},               //   blank lines and the last at 0 stay
    {164, "  ab|c", "  |ab^c"},                            // HOMEEXTEND
    {165, "  ab|c", "  |abc"},                             // HOME: the first non-blank
    {165, "  |abc", "|  abc"},                             //   then the line's start
    {167, "|\t  ab", "\t  |ab"},                           // GOTOINDENTATION
    {184, "a|bc\nd", "abc|\nd"},                           // END
    {188, "a\nb|c", "|a\nb^c"},                            // DOCUMENTSTARTEXTEND
    {189, "a\nb|c\nd", "|a\nbc\nd"},                       // DOCUMENTSTART
    {190, "a|\nb", "a^\nb|"},                              // DOCUMENTENDEXTEND
    {191, "a\nb|c\nd", "a\nbc\nd|"},                       // DOCUMENTEND
    {192, "a  | \tb", "a|b"},                              // DELETEHORIZONTALSPACE
    {193, "a\n\n|\n\nb", "a\n|\nb"},                       // DELETEBLANKLINES: but one
    {193, "a\n|\nb", "a\n|b"},                             //   or the one alone
    {193, "a|\n\n \nb", "a|\nb"},                          //   or those below a line
    {194, "ab|c", "a|c"},                                  // DELETEBACK
    {194, "a\n|b", "a|b"},
    {195, "a|bc", "a|c"},                                  // DELETE
    {195, "a|\nb", "a|b"},
    {195, "a^bc|d", "a|d"},
    {199, "ab|cd", "acb|d"},                               // CHARTRANSPOSE
    {199, "abc|", "acb|"},                                 //   at the end: the two before
    {199, "|ab", "|ab"},
    {200, "a|bc", "a^b|c"},                                // CHARRIGHTEXTEND
    {201, "a|\nb", "a\n|b"},                               // CHARRIGHT
    {202, "ab|c", "a|b^c"},                                // CHARLEFTEXTEND
    {203, "a\n|b", "a|\nb"},                               // CHARLEFT
    {211, "a|b", "ax|b", 1, 'x'},                          // INSERTCHAR
    {211, "a|b", "a\n|b", 1, '\r'},
    {211, "a|b", "a|b", 0, 0},                             //   no character: refused
    {211, "a|b", "a|b", 0, 256},
    {212, "ab|cd", "ab\n|cd"},                             // NEWLINE
    {212, "a^bc|d", "a\n|d"},
    {229, "a^b|c", "ab|c"},                                // CLEARSELECTION
    {128, "a|b", "a|b", 0},                                // UNDOCHANGES: not carried out
    {228, "a|b", "a|b", 0},                                // TOGGLEREGEXP: not carried out
    {166, "a|b", "a|b", 0},                                // no such command
};

TEST(EditorCommands, MoveAndEditTheText) {
  for (const Row& row : kMovesAndEdits) {
    SCOPED_TRACE(Trace(row.command, row.before));
    TextBuffer b;
    Load(b, row.before);
    EXPECT_EQ(b.Execute(row.command, row.argument), row.result);
    EXPECT_EQ(Marked(b), row.after);
    ExpectOneStepOrNone(b, row.before);
  }
}

class TestClipboard : public Clipboard {
 public:
  std::optional<std::string> text;
  bool refuse = false;  // another program holds it open
  std::optional<std::string> Text() override { return text; }
  bool Put(const std::string& t) override {
    if (refuse) return false;
    text = t;
    return true;
  }
};

struct ClipboardRow {
  unsigned command;
  const char* before;
  const char* clipboardBefore;  // nullptr: no text on it
  const char* after;
  const char* clipboardAfter;
  int result = 1;
  bool refuse = false;
};

const ClipboardRow kClipboardCommands[] = {
    {kCut, "a^bc|d", "old", "a|d", "bc"},
    {kCut, "ab|c", "old", "ab|c", "old", 0},               // nothing selected: nothing lost
    {kCut, "a^bc|d", "old", "a^bc|d", "old", 0, true},      // the clipboard refused: text kept
    {196, "a^bc|d", nullptr, "a|d", "bc"},                  // CUTSELECTION
    {kCopy, "a^b\nc|d", "old", "a^b\nc|d", "b\r\nc"},
    {kCopy, "ab|c", "old", "ab|c", "old", 0},
    {kPaste, "a|b", "X\r\nY", "aX\nY|b", "X\r\nY"},
    {kPaste, "a^bc|d", "X", "aX|d", "X"},
    {kPaste, "a|b", nullptr, "a|b", nullptr, 0},
    {161, "a\nb|c\nd", "old", "a\n|d", "bc\r\n"},            // LINECUT
    {161, "a\nb|c", "old", "a\n|", "bc"},
    {161, "|", "old", "|", "old", 0},
    {133, "One| two. Three.", "old", "One| Three.", " two."},  // SENTENCECUT: to its end
};

TEST(EditorCommands, CutCopyAndPasteUseTheClipboardGiven) {
  for (const ClipboardRow& row : kClipboardCommands) {
    SCOPED_TRACE(Trace(row.command, row.before));
    TextBuffer b;
    Load(b, row.before);
    TestClipboard clipboard;
    if (row.clipboardBefore) clipboard.text = row.clipboardBefore;
    clipboard.refuse = row.refuse;
    EXPECT_EQ(b.Execute(row.command, 0, &clipboard), row.result);
    EXPECT_EQ(Marked(b), row.after);
    EXPECT_EQ(clipboard.text.value_or("(none)"), row.clipboardAfter ? row.clipboardAfter : "(none)");
    ExpectOneStepOrNone(b, row.before);
    TextBuffer without;
    Load(without, row.before);
    EXPECT_EQ(without.Execute(row.command), 0);  // no clipboard at all
    EXPECT_EQ(Marked(without), row.before);
  }
}

TEST(EditorCommands, AppendNextCutAddsTheNextCutToTheClipboard) {
  TextBuffer b;
  Load(b, "one|\ntwo\nthree");
  TestClipboard clipboard;
  clipboard.text = "zero\r\n";
  b.Execute(210, 0, &clipboard);  // APPENDNEXTCUT
  b.Execute(161, 0, &clipboard);  // LINECUT
  EXPECT_EQ(clipboard.text, "zero\r\none\r\n");
  b.Execute(161, 0, &clipboard);  // the one after replaces it again
  EXPECT_EQ(clipboard.text, "two\r\n");
  EXPECT_EQ(Marked(b), "|three");
}

struct FindRow {
  unsigned command;
  const char* find;
  const char* replacement;
  const char* before;
  const char* after;
  int result = 1;
  bool matchCase = true;
  bool wholeWord = false;
};

const FindRow kFindCommands[] = {
    {kFindNext, "foo", "", "|a foo b foo", "a ^foo| b foo"},
    {kFindNext, "foo", "", "a ^foo| b foo", "a foo b ^foo|"},   // from the selection's end
    {kFindNext, "foo", "", "a foo b ^foo|", "a foo b ^foo|", 0},  // never round the end
    {kFindNext, "FOO", "", "|x foo", "x ^foo|", 1, false},
    {kFindNext, "FOO", "", "|x foo", "|x foo", 0},
    {kFindNext, "foo", "", "|foobar foo_ foo", "foobar foo_ ^foo|", 1, true, true},
    {kFindNext, "a\r\nb", "", "|xa\nby", "x^a\nb|y"},           // across a line break
    {kFindNext, "", "", "|abc", "|abc", 0},
    {kFindPrevious, "foo", "", "foo foo|", "foo |foo^"},
    {kFindPrevious, "foo", "", "foo |foo^", "|foo^ foo"},
    {kFindPrevious, "foo", "", "|foo^ foo", "|foo^ foo", 0},
    {175, "", "", "fo|o bar foo", "foo bar ^foo|"},            // FINDNEXTWORD
    {173, "", "", "foo bar fo|o", "|foo^ bar foo"},            // FINDPREVWORD
    {173, "x", "", "foo |  bar", "foo |  bar", 0},               //   no word at the caret
    {177, "o", "", "o|\nx\noo", "o|\nx\noo", 3},                 // FINDMARKALL: the matches
    {kReplace, "foo", "X", "a ^foo| foo", "a X ^foo|"},         // REPLACE the match, find the next
    {kReplace, "foo", "X", "|foo foo", "^foo| foo"},            //   not on a match: find it
    {kReplace, "foo", "X", "|bar", "|bar", 0},
    {kReplaceAllInBuffer, "foo", "bar", "foo| x foo\nfoo", "bar x bar\nbar|", 3},
    {kReplaceAllInBuffer, "o", "oo", "o|o", "oooo|", 2},       // the replacements not again
    {kReplaceAllInBuffer, "a\r\nb", "-", "a\nb a|\nb", "- -|", 2},
    {kReplaceAllInBuffer, "z", "-", "a|b", "a|b", 0},
    {kReplaceAllInSelection, "foo", "X", "foo ^foo foo| foo", "foo ^X X| foo", 2},
    {kReplaceAllInSelection, "foo", "X\r\nY", "foo |foo\nfoo^ foo", "foo |X\nY\nX\nY^ foo", 2},
};

TEST(EditorCommands, FindAndReplaceTheFindText) {
  for (const FindRow& row : kFindCommands) {
    SCOPED_TRACE(Trace(row.command, row.before) + " finding \"" + row.find + "\"");
    TextBuffer b;
    Load(b, row.before);
    b.find() = {row.find, row.replacement, row.matchCase, row.wholeWord};
    EXPECT_EQ(b.Execute(row.command), row.result);
    EXPECT_EQ(Marked(b), row.after);
    ExpectOneStepOrNone(b, row.before);
  }
}

TEST(EditorCommands, TheFindTextComesFromTheSelectionOrTheWord) {
  TextBuffer b;
  Load(b, "a^b c|d");
  EXPECT_EQ(b.Execute(kSetFindText), 1);
  EXPECT_EQ(b.find().text, "b c");
  EXPECT_EQ(b.Execute(kSetReplaceText), 1);
  EXPECT_EQ(b.find().replacement, "b c");
  Load(b, "one tw|o");
  EXPECT_EQ(b.Execute(kSetFindText), 1);
  EXPECT_EQ(b.find().text, "two");
  EXPECT_EQ(b.Execute(kSetReplaceText), 1);  // nothing selected: the empty text
  EXPECT_EQ(b.find().replacement, "");
  Load(b, "one |  two");
  EXPECT_EQ(b.Execute(kSetFindText), 0);  // nothing to take: the last one stays
  EXPECT_EQ(b.find().text, "two");
  Load(b, "o|\nx\noo");
  b.find().text = "o";
  b.Execute(177);  // FINDMARKALL
  EXPECT_EQ(b.Bookmarks(), (std::set<int>{0, 2}));
}

struct ViewRow {
  unsigned command;
  int topBefore, leftBefore;
  Position caretBefore;
  int topAfter, leftAfter;
  Position caretAfter;
};

// Ten lines of ten characters, three rows of four columns in view.
const ViewRow kViewCommands[] = {
    {kPageDown, 0, 0, {0, 1}, 2, 0, {2, 1}},           // by a page less a line
    {kPageUp, 4, 0, {5, 1}, 2, 0, {3, 1}},
    {kPageDown, 7, 0, {8, 0}, 7, 0, {9, 0}},           //   no further than the last line in view
    {kPageUp, 0, 0, {1, 0}, 0, 0, {0, 0}},
    {114, 4, 0, {6, 2}, 4, 0, {4, 2}},                 // WINDOWSTART
    {124, 4, 0, {4, 2}, 4, 0, {6, 2}},                 // WINDOWEND
    {115, 4, 0, {5, 0}, 3, 0, {5, 0}},                 // WINDOWSCROLLUP: the view alone
    {121, 4, 0, {4, 0}, 5, 0, {4, 0}},                 // WINDOWSCROLLDOWN, out of view
    {121, 9, 0, {9, 0}, 9, 0, {9, 0}},                 //   no further than the last line
    {116, 0, 0, {6, 0}, 6, 0, {6, 0}},                 // WINDOWSCROLLTOTOP
    {117, 0, 0, {6, 0}, 5, 0, {6, 0}},                 // WINDOWSCROLLTOCENTER
    {118, 0, 0, {6, 0}, 4, 0, {6, 0}},                 // WINDOWSCROLLTOBOTTOM
    {118, 5, 0, {1, 0}, 0, 0, {1, 0}},
    {119, 0, 0, {0, 0}, 0, 1, {0, 0}},                 // WINDOWSCROLLRIGHT
    {120, 0, 2, {0, 3}, 0, 1, {0, 3}},                 // WINDOWSCROLLLEFT
    {123, 0, 2, {0, 5}, 0, 2, {0, 2}},                 // WINDOWLEFTEDGE
    {122, 0, 2, {0, 2}, 0, 2, {0, 5}},                 // WINDOWRIGHTEDGE
    {kDocumentEnd, 0, 0, {0, 0}, 7, 7, {9, 10}},       // a move shows the caret
};

TEST(EditorCommands, ScrollAndMoveByTheView) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += (i ? "\n" : "") + std::string(10, static_cast<char>('0' + i));
  for (const ViewRow& row : kViewCommands) {
    SCOPED_TRACE(CommandName(row.command) + (" from line " + std::to_string(row.caretBefore.line)));
    TextBuffer b;
    b.SetText(text);
    b.SetViewSize(3, 4);
    b.SetCaret(row.caretBefore);
    b.SetTop(row.topBefore);
    b.SetLeft(row.leftBefore);
    EXPECT_EQ(b.Execute(row.command), 1);
    EXPECT_EQ(b.view().top, row.topAfter);
    EXPECT_EQ(b.view().left, row.leftAfter);
    EXPECT_EQ(b.caret(), row.caretAfter);
  }
}

TEST(EditorCommands, UpAndDownKeepTheColumnAcrossShortLines) {
  TextBuffer b;
  Load(b, "abcd\nx\n\tab|cd");
  b.Execute(kLineUp);
  EXPECT_EQ(Marked(b), "abcd\nx|\n\tabcd");
  b.Execute(kLineUp);
  EXPECT_EQ(Marked(b), "abcd|\nx\n\tabcd");  // column 6 as shown, past "abcd"
  b.Execute(kLineDown);
  b.Execute(kLineDown);
  EXPECT_EQ(Marked(b), "abcd\nx\n\tab|cd");
  b.Execute(kCharLeft);  // any other move forgets the column
  b.Execute(kLineUp);
  EXPECT_EQ(Marked(b), "abcd\nx|\n\tabcd");
}

TEST(EditorCommands, BookmarksMarkLinesAndMoveWithThem) {
  TextBuffer b;
  Load(b, "|0\n1\n2\n3\n4");
  EXPECT_EQ(b.Execute(206), 0);  // BOOKMARKNEXT with none
  b.SetCaret({1, 0});
  b.Execute(kBookmarkToggle);
  b.SetCaret({3, 1});
  b.Execute(kBookmarkToggle);
  EXPECT_EQ(b.Bookmarks(), (std::set<int>{1, 3}));
  const struct {
    unsigned command;
    int line;
  } jumps[] = {{206, 1}, {206, 3}, {206, 1}, {205, 3}, {205, 1}, {208, 1}, {209, 3}};
  b.SetCaret({0, 0});
  for (const auto& jump : jumps) {
    SCOPED_TRACE(CommandName(jump.command));
    EXPECT_EQ(b.Execute(jump.command), 1);
    EXPECT_EQ(b.caret(), (Position{jump.line, 0}));
  }
  b.SetCaret({0, 0});
  b.Execute(kLineDelete);  // the lines below move up, and their bookmarks with them
  EXPECT_EQ(b.Bookmarks(), (std::set<int>{0, 2}));
  b.SetCaret({2, 0});
  b.Execute(kLineDelete);  // a line that goes takes its bookmark
  EXPECT_EQ(b.Bookmarks(), (std::set<int>{0}));
  b.Execute(207);  // BOOKMARKCLEARALL
  EXPECT_TRUE(b.Bookmarks().empty());
  EXPECT_EQ(b.Execute(208), 0);
}

TEST(EditorCommands, OvertypeTypesOverTheCharacterAtTheCaret) {
  TextBuffer b;
  Load(b, "a|bc");
  EXPECT_EQ(b.Execute(240), 1);  // OVERTYPEON
  b.Type('x');
  b.Execute(kInsertChar, 'y');
  EXPECT_EQ(Marked(b), "axy|");
  b.Type('z');  // at the line's end there is nothing to type over
  EXPECT_EQ(Marked(b), "axyz|");
  b.Execute(kToggleOvertype);
  EXPECT_FALSE(b.settings().overtype);
  b.Execute(240);
  b.Execute(241);  // OVERTYPEOFF
  b.SetCaret({0, 0});
  b.Type('-');
  EXPECT_EQ(Marked(b), "-|axyz");
}

TEST(EditorCommands, ARepeatCountRepeatsTheNextCommandAsOneStep) {
  TextBuffer b;
  Load(b, "|abcdef");
  EXPECT_EQ(b.Execute(kSetRepeatCount, 3), 1);
  b.Execute(kCharRight);
  EXPECT_EQ(Marked(b), "abc|def");
  b.Execute(kCharRight);  // the count was for one command
  EXPECT_EQ(Marked(b), "abcd|ef");
  b.Execute(kSetRepeatCount, 4);
  b.Execute(kInsertChar, '-');
  EXPECT_EQ(Marked(b), "abcd----|ef");
  ExpectOneStepOrNone(b, "abcd|ef");
  EXPECT_EQ(b.Execute(kSetRepeatCount, 0), 0);
  EXPECT_EQ(b.Execute(kSetRepeatCount, -5), 0);
  b.Execute(kSetRepeatCount, INT_MAX);  // at most the limit
  b.Execute(kInsertChar, 'x');
  EXPECT_EQ(b.Line(0).size(), 6u + kRepeatLimit);
  b.Execute(kSetRepeatCount, 5);
  EXPECT_EQ(b.Execute(kFindNext), 0);  // a repetition ends at the first that fails
}

TEST(EditorCommands, IndentationFollowsTheTabSettings) {
  const struct {
    int tabSize;
    bool expandTabs;
    unsigned command;
    const char* before;
    const char* after;
  } rows[] = {
      {4, true, 163, "  a|", "    a|"},          // INDENTSELECTION to the next tab stop
      {4, true, 163, "a|", "    a|"},
      {8, false, 163, "a|", "\ta|"},
      {2, false, 127, "   a|", " a|"},            // UNINDENTSELECTION by the tab size
      {8, false, 130, "^         a\n\t b|", "^\t a\n\t b|"},  // TABIFYSELECTION
      {2, false, 126, "\t\ta|", "    a|"},        // UNTABIFYSELECTION
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Trace(row.command, row.before) + " tab " + std::to_string(row.tabSize));
    TextBuffer b;
    Load(b, row.before);
    b.settings().tabSize = row.tabSize;
    b.settings().expandTabs = row.expandTabs;
    b.Execute(row.command);
    EXPECT_EQ(Marked(b), row.after);
  }
}

TEST(EditorCommands, AReadOnlyDocumentRefusesEveryEdit) {
  TextBuffer b;
  Load(b, "one\ntw|o");
  b.settings().readOnly = true;
  TestClipboard clipboard;
  clipboard.text = "clip";
  for (const unsigned command : {100u, 111u, 125u, 140u, 150u, 160u, 163u, 170u, 171u, 195u, 197u, 211u, 212u}) {
    SCOPED_TRACE(CommandName(command));
    EXPECT_EQ(b.Execute(command, 'x', &clipboard), 0);
    EXPECT_EQ(b.Text(), "one\r\ntwo");
  }
  EXPECT_FALSE(b.Type('x'));
  EXPECT_FALSE(b.InsertAtCaret("x"));
  qz::EditRange line{0, 0, 0, 16384, 0};
  EXPECT_EQ(b.ReplaceRange(&line, "x"), 0);
  EXPECT_EQ(b.Text(), "one\r\ntwo");
  EXPECT_EQ(b.Execute(kLineUp), 1);  // moves and copies go on
  EXPECT_EQ(b.Execute(kSelectLine), 1);
  EXPECT_EQ(b.Execute(kCopy, 0, &clipboard), 1);
  EXPECT_EQ(clipboard.text, "one\r\n");
  b.settings().readOnly = false;
  EXPECT_EQ(b.Execute(kDelete), 1);
  b.settings().readOnly = true;
  EXPECT_FALSE(b.Undo());  // undoing is an edit too
  EXPECT_EQ(b.Text(), "two");
}

TEST(EditorCommands, EveryCommandIsNamedAndTheDialogsAreTheWindows) {
  int named = 0, carriedOut = 0;
  for (unsigned number = 0; number < 300; ++number) {
    const CommandRow* row = FindCommand(number);
    if (!row) continue;
    ++named;
    carriedOut += IsCarriedOut(number);
    EXPECT_EQ(row->run == nullptr, row->kind == CommandKind::kDialog || row->kind == CommandKind::kNone)
        << row->name;
  }
  EXPECT_EQ(named, 119);  // every command of the host
  EXPECT_EQ(carriedOut, 112);
  EXPECT_EQ(FindCommand(kGoToLine)->kind, CommandKind::kDialog);
  EXPECT_STREQ(CommandName(kLineTranspose), "LINETRANSPOSE");
  EXPECT_EQ(CommandName(166), nullptr);
  TextBuffer b;
  EXPECT_EQ(b.Execute(kGoToLine), 0);  // the model alone has no dialog to show
}

// Whatever a command is sent, with whatever argument, on whatever document: the marks stay
// in the text, the view and the bookmarks on its lines, and it is one undo step or none.
TEST(EditorCommands, OddInputLeavesTheModelConsistent) {
  const char* const documents[] = {"|", "a|", "^x y. z\n\n\tq|", "\t|  \n\n"};
  const std::intptr_t arguments[] = {0, 1, -1, 'x', 255, 256, INTPTR_MAX, INTPTR_MIN};
  std::vector<unsigned> commands = {9999u, UINT_MAX};
  for (unsigned number = 95; number < 250; ++number) commands.push_back(number);
  for (bool repeated : {false, true}) {
    for (unsigned command : commands) {
      for (const char* document : documents) {
        for (std::intptr_t argument : arguments) {
          TextBuffer b;
          Load(b, document);
          b.SetBookmark(b.LineCount() - 1, true);
          b.find() = {"a", "\r\n", false, false};
          TestClipboard clipboard;
          clipboard.text = "p\r\nq";
          if (repeated) b.Execute(kSetRepeatCount, kRepeatLimit);
          b.Execute(command, argument, &clipboard);
          SCOPED_TRACE(Trace(command, document) + " argument " + std::to_string(argument) +
                       (repeated ? " repeated" : ""));
          ASSERT_GE(b.LineCount(), 1);
          EXPECT_EQ(b.Clamp(b.caret()), b.caret());
          EXPECT_EQ(b.Clamp(b.anchor()), b.anchor());
          EXPECT_GE(b.view().top, 0);
          EXPECT_LT(b.view().top, b.LineCount());
          EXPECT_GE(b.view().left, 0);
          for (int line : b.Bookmarks()) EXPECT_LT(line, b.LineCount());
          ExpectOneStepOrNone(b, document);
        }
      }
    }
  }
}

}  // namespace
}  // namespace qzhost
