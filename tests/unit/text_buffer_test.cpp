// The one model of a document's text: the stand-in host's editor and the fake's. The
// editor commands on it are in editor_commands_test.cpp.
#include "standin/model/text_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/messages.h"
#include "standin/model/editor_commands.h"
#include "standin/model/editor_messages.h"

namespace qzhost {
namespace {

// An empty buffer gives a list with one empty line, not an empty list.
std::vector<std::string> Lines(const TextBuffer& b) {
  std::vector<std::string> lines;
  for (int i = 0; i < b.LineCount(); ++i) lines.push_back(b.Line(i));
  return lines;
}

using Texts = std::vector<std::string>;

// The list is one longer than the number of breaks, so a text that ends in a break has an empty
// last line. A CR with an LF right behind it is one break, and either alone is one too: "a\r\r\n"
// holds a lone CR and a CR LF, which leaves "a" and two empty lines.
TEST(TextBuffer, SplitsAtEveryLineBreakAndJoinsWithCrLf) {
  struct {
    const char* text;
    Texts lines;
  } cases[] = {
      {"", {""}},
      {"one", {"one"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"a\r\r\n", {"a", "", ""}},
      {"\r\n", {"", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TextBuffer b;
    b.SetText(c.text);
    EXPECT_EQ(Lines(b), c.lines);
    b.SetText(b.Text());  // CR LF throughout gives the same lines back
    EXPECT_EQ(Lines(b), c.lines);
  }
}

// The kinds differ only for a line of kSize bytes or more. kCut gives up text so that the zero
// still fits within kSize, kFillNoZero fills all kSize bytes with text and leaves the zero out,
// and kWhole writes past kSize. A line of kSize - 1 bytes is the longest that fits with its zero.
TEST(TextBuffer, GetLineCopiesTheLineAndItsZeroOrAsTheOtherHostsDo) {
  const std::size_t kSize = qz::kLineBufferSize;
  struct {
    std::size_t length;
    LongLine longLine;
    std::size_t copied;   // the message's answer, the bytes of text written
    bool zero;            // a zero follows them
  } cases[] = {
      {0, LongLine::kCut, 0, true},
      {5, LongLine::kCut, 5, true},
      {kSize - 1, LongLine::kCut, kSize - 1, true},
      {kSize, LongLine::kCut, kSize - 1, true},
      {kSize + 100, LongLine::kCut, kSize - 1, true},
      {kSize - 1, LongLine::kFillNoZero, kSize - 1, true},
      {kSize, LongLine::kFillNoZero, kSize, false},
      {kSize + 100, LongLine::kFillNoZero, kSize, false},
      {5, LongLine::kWhole, 5, true},
      {kSize + 100, LongLine::kWhole, kSize + 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " bytes, kind " << static_cast<int>(c.longLine));
    TextBuffer b;
    b.SetText("before\r\n" + std::string(c.length, 'x'));
    // The longest kWhole row writes kSize + 100 bytes and a zero, and the last check reads one
    // byte more, so kSize bytes would not be enough.
    std::vector<char> buffer(2 * kSize, '#');  // '#' shows a byte nobody wrote
    EXPECT_EQ(b.GetLine(1, buffer.data(), c.longLine), static_cast<int>(c.copied));
    EXPECT_EQ(std::string(buffer.data(), c.copied), std::string(c.copied, 'x'));
    EXPECT_EQ(buffer[c.copied], c.zero ? '\0' : '#');
    EXPECT_EQ(buffer[c.copied + 1], '#');
  }
}

TEST(TextBuffer, GetLineOfNoSuchLineWritesNothing) {
  TextBuffer b;
  b.SetText("a\r\nb");
  for (int line : {2, 100, -1}) {
    SCOPED_TRACE(line);
    char buffer[8] = "#######";
    EXPECT_EQ(b.GetLine(line, buffer), 0);
    // An empty line would answer 0 as well, but it writes its zero. Only the untouched buffer
    // tells a missing line from an empty one.
    EXPECT_EQ(std::string(buffer), "#######");
  }
  EXPECT_EQ(b.GetLine(0, nullptr), 0);
}

TEST(TextBuffer, GetSelGivesTheCaretAsStartAndTheAnchorAsEnd) {
  TextBuffer b;
  b.SetText("zero\r\none\r\ntwo");
  b.SetSelection({2, 1}, {0, 3});
  qz::EditRange range;
  range.reserved = 7;
  EXPECT_EQ(b.GetSel(&range), 1);
  EXPECT_EQ(range.startLine, 2);
  EXPECT_EQ(range.startColumn, 1);
  EXPECT_EQ(range.endLine, 0);
  EXPECT_EQ(range.endColumn, 3);
  EXPECT_EQ(range.reserved, 7);  // not the editor's to write
  EXPECT_EQ(b.GetSel(nullptr), 0);

  b.SetCaret({9, 99});  // past the text: its end
  b.GetSel(&range);
  EXPECT_EQ(range.startLine, 2);
  EXPECT_EQ(range.startColumn, 3);
}

// The two ends are treated differently: an end line past the text becomes the end of the text, but
// a start line past it refuses the call, and a negative end line is enough to refuse it too.
// Columns are moved into the line instead, as 16384 and -5 show. A refused call answers 0 and
// leaves the text and the caret alone; otherwise the caret ends up behind the new text.
TEST(TextBuffer, ReplaceRangeClampsTheRangeToTheText) {
  struct {
    const char* name;
    qz::EditRange range;
    const char* text;
    int result;
    const char* after;
    Position caret;
  } cases[] = {
      {"the whole line as the plug-in sends it", {1, 0, 1, 16384, 0}, "new", 1, "zero\r\nnew\r\ntwo", {1, 3}},
      {"within a line", {0, 1, 0, 3, 0}, "EE", 1, "zEEo\r\none\r\ntwo", {0, 3}},
      {"across lines", {0, 2, 2, 1, 0}, "-", 1, "ze-wo", {0, 3}},
      {"an end before the start", {2, 1, 0, 2, 0}, "-", 1, "ze-wo", {0, 3}},
      {"lines past the last: the end of the text", {1, 1, 99, 0, 0}, "", 1, "zero\r\no", {1, 1}},
      {"a text of several lines", {1, 3, 1, 3, 0}, "\r\nx\ny", 1, "zero\r\none\r\nx\r\ny\r\ntwo", {3, 1}},
      {"a negative column: the line's start", {0, -5, 0, 2, 0}, "", 1, "ro\r\none\r\ntwo", {0, 0}},
      {"a negative line: nothing", {-1, 0, -1, 16384, 0}, "X", 0, "zero\r\none\r\ntwo", {0, 0}},
      {"an end on a negative line: nothing", {1, 0, -1, 0, 0}, "X", 0, "zero\r\none\r\ntwo", {0, 0}},
      {"a start below the last line", {3, 0, 3, 16384, 0}, "x", 0, "zero\r\none\r\ntwo", {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextBuffer b;
    b.SetText("zero\r\none\r\ntwo");
    EXPECT_EQ(b.ReplaceRange(&c.range, c.text), c.result);
    EXPECT_EQ(b.Text(), c.after);
    EXPECT_EQ(b.caret().line, c.caret.line);
    EXPECT_EQ(b.caret().column, c.caret.column);
  }
  TextBuffer b;
  qz::EditRange line{0, 0, 0, 16384, 0};
  EXPECT_EQ(b.ReplaceRange(&line, nullptr), 1);  // a null text is the empty one
  EXPECT_EQ(b.ReplaceRange(nullptr, "x"), 0);
  EXPECT_EQ(b.Text(), "");
}

TEST(TextBuffer, CaseCommandsChangeTheSelectionAndKeepIt) {
  TextBuffer b;
  b.SetText("int main() {\r\n  return 0;\r\n}");
  b.SetSelection({1, 8}, {0, 4});  // the caret may end the selection
  EXPECT_TRUE(b.Execute(kUpperCaseSelection));
  EXPECT_EQ(b.Text(), "int MAIN() {\r\n  RETURN 0;\r\n}");
  EXPECT_EQ(b.SelectedText(), "MAIN() {\r\n  RETURN");
  // Nothing is selected again here: this command reaches the same text only because the upper case
  // one left the selection in place.
  EXPECT_TRUE(b.Execute(kLowerCaseSelection));
  EXPECT_EQ(b.Text(), "int main() {\r\n  return 0;\r\n}");
}

TEST(TextBuffer, EditsAtTheEdgesOfTheText) {
  TextBuffer b;
  b.SetText("ab\r\ncd");
  // Execute answers true although nothing changes, so its answer does not tell whether the text
  // was edited.
  EXPECT_TRUE(b.Execute(kDeleteBack));  // at the start: nothing to delete
  EXPECT_TRUE(b.Execute(kLineUp));
  EXPECT_EQ(b.Text(), "ab\r\ncd");
  b.SetCaret({0, 2});
  EXPECT_TRUE(b.Execute(kDelete));  // at a line's end: joins the next line
  EXPECT_EQ(b.Text(), "abcd");
  b.SetSelection({0, 1}, {0, 3});
  EXPECT_TRUE(b.Execute(kDeleteBack));  // a selection goes as one
  EXPECT_EQ(b.Text(), "ad");
  b.InsertAtCaret("\r\n");
  EXPECT_TRUE(b.Execute(kLineDelete));
  EXPECT_TRUE(b.Execute(kLineDelete));
  EXPECT_EQ(b.Text(), "");  // the last line is emptied, never removed
  EXPECT_EQ(b.LineCount(), 1);
}

std::string Marks(const TextBuffer& b) {
  return std::to_string(b.caret().line) + ":" + std::to_string(b.caret().column) + "-" +
         std::to_string(b.anchor().line) + ":" + std::to_string(b.anchor().column);
}

// Edits as a script or a user makes them, each a step of its own unless grouped.
struct Edit {
  const char* name;
  void (*make)(TextBuffer&);
};
// Each edit has to change the text when "two" is selected in a buffer of three lines, since one
// test asserts that. Another runs them in this order on one buffer, where each starts from what
// the one before it left.
const Edit kEdits[] = {
    {"type", [](TextBuffer& b) { b.InsertAtCaret("x"); }},
    {"replace over lines", [](TextBuffer& b) {
       // On the lines "one", "two" and "three" the range from 0:1 to 2:1 keeps "o" and "hree",
       // which gives "oA" and "Bhree".
       qz::EditRange range{0, 1, 2, 1, 0};
       b.ReplaceRange(&range, "A\r\nB");
     }},
    {"delete the line", [](TextBuffer& b) { b.Execute(kLineDelete); }},
    {"new line", [](TextBuffer& b) { b.Execute(kNewLine); }},
    {"upper case", [](TextBuffer& b) { b.Execute(kUpperCaseSelection); }},
    {"delete back", [](TextBuffer& b) { b.Execute(kDeleteBack); }},
};

TEST(TextBufferUndo, EachEditIsOneStepAndUndoRedoWalkTheHistory) {
  for (const Edit& edit : kEdits) {
    SCOPED_TRACE(edit.name);
    TextBuffer b;
    b.SetText("one\r\ntwo\r\nthree");
    b.SetSelection({1, 3}, {1, 0});
    std::string before = b.Text(), marksBefore = Marks(b);
    edit.make(b);
    std::string after = b.Text(), marksAfter = Marks(b);
    // For an edit without effect the text checks below would hold even if undo did nothing, so the
    // test stops here.
    ASSERT_NE(after, before);
    EXPECT_TRUE(b.CanUndo());
    EXPECT_FALSE(b.CanRedo());
    EXPECT_TRUE(b.Undo());
    EXPECT_EQ(b.Text(), before);
    EXPECT_EQ(Marks(b), marksBefore);
    EXPECT_FALSE(b.Undo());
    EXPECT_TRUE(b.Redo());
    EXPECT_EQ(b.Text(), after);
    EXPECT_EQ(Marks(b), marksAfter);
    EXPECT_FALSE(b.Redo());
  }
}

// Only the kEndUndo that matches the first kBeginUndo closes the step; the pairs around the edits
// lie inside it. So six edits and a caret move go with one undo.
TEST(TextBufferUndo, BeginAndEndUndoNestAndMakeOneStep) {
  TextBuffer b;
  b.SetText("a\r\nb\r\nc");
  b.InsertAtCaret("0");  // a step before the group
  b.Execute(kBeginUndo);
  for (const Edit& edit : kEdits) {
    b.Execute(kBeginUndo);
    edit.make(b);
    b.Execute(kEndUndo);
  }
  b.Execute(kLineDown);  // a caret move is part of the group, no step of its own
  b.Execute(kEndUndo);
  b.Execute(kEndUndo);   // one too many: nothing
  std::string grouped = b.Text();
  EXPECT_TRUE(b.Undo());
  // The "0" stays, as it is a step of its own, and the caret is back behind it at 0:1.
  EXPECT_EQ(b.Text(), "0a\r\nb\r\nc");
  EXPECT_EQ(Marks(b), "0:1-0:1");
  EXPECT_TRUE(b.Redo());
  EXPECT_EQ(b.Text(), grouped);
  EXPECT_TRUE(b.Undo());
  EXPECT_TRUE(b.Undo());
  EXPECT_EQ(b.Text(), "a\r\nb\r\nc");
  EXPECT_FALSE(b.Undo());
}

TEST(TextBufferUndo, AnEditAfterAnUndoDropsTheRedoAndAnUndoClosesAnOpenGroup) {
  TextBuffer b;
  b.InsertAtCaret("a");
  b.InsertAtCaret("b");
  // Takes back "b". The insert that follows starts from "a", and "b" can no longer be redone.
  b.Undo();
  b.InsertAtCaret("c");
  EXPECT_FALSE(b.CanRedo());
  EXPECT_EQ(b.Text(), "ac");

  b.Execute(kBeginUndo);  // never ended, as by a script's own BEGINUNDO
  b.InsertAtCaret("d");
  b.InsertAtCaret("e");
  // One undo takes "d" and "e" together, because the group was still open when they were inserted.
  EXPECT_TRUE(b.Execute(kUndo));
  EXPECT_EQ(b.Text(), "ac");
  b.InsertAtCaret("f");  // a step of its own again
  b.Undo();
  EXPECT_EQ(b.Text(), "ac");
}

TEST(TextBufferUndo, CaretMovesAreNoStepsAndLoadingForgetsTheHistory) {
  TextBuffer b;
  b.SetText("ab\r\ncd");
  for (unsigned move : {kLineDown, kLineEnd, kCharLeft, kDocumentStart, kSelectAll}) b.Execute(move);
  EXPECT_FALSE(b.CanUndo());
  b.InsertAtCaret("x");
  b.SetText("new");
  EXPECT_FALSE(b.CanUndo());
  EXPECT_FALSE(b.Undo());
  EXPECT_EQ(b.Text(), "new");
}

// A step that removed the caret's line gives it a place inside the text back on redo.
TEST(TextBufferUndo, RedoAfterALineWentPutsTheCaretInsideTheText) {
  TextBuffer b;
  b.SetText("a\r\nb");
  b.SetCaret({1, 1});
  std::intptr_t result = 0;
  ASSERT_TRUE(AnswerTextMessage(b, 3424, 1, 0, &result));  // DELETELINE of the caret's line
  EXPECT_EQ(Marks(b), "0:0-0:0");
  EXPECT_TRUE(b.Undo());
  EXPECT_EQ(Marks(b), "1:1-1:1");
  EXPECT_TRUE(b.Redo());
  EXPECT_EQ(Marks(b), "0:0-0:0");
}

TEST(TextBufferUndo, KeepsTheLatestStepsUpToItsLimit) {
  TextBuffer b;
  // Each one-letter insert stays a step of its own. The oldest 20 steps are dropped, so undo runs
  // out with their 20 letters still in the text.
  for (std::size_t i = 0; i < kUndoLimit + 20; ++i) b.InsertAtCaret("x");
  std::size_t undone = 0;
  while (b.Undo()) ++undone;
  EXPECT_EQ(undone, kUndoLimit);
  EXPECT_EQ(b.Text(), std::string(20, 'x'));
}

// A message sent to the model, and what it leaves: the answer, the text and the marks.
struct MessageRow {
  unsigned message;
  std::uintptr_t wParam;
  // For SETSEL this is the address of an EditRange or 0, and the range has to live until the row
  // is sent.
  std::intptr_t lParam;
  std::intptr_t result;
  const char* textAfter;
  const char* marksAfter;
};

// The rows sent in turn to one document; an EXECUTECMD row runs its command and gives 0.
template <std::size_t N>
void SendInTurn(TextBuffer& b, const MessageRow (&rows)[N]) {
  for (const MessageRow& c : rows) {
    const char* name = TextMessageName(c.message);
    std::string label = name ? name : std::to_string(c.message);
    SCOPED_TRACE(label + " " + std::to_string(c.wParam));
    // No row expects -99, so a message that is answered without setting the result fails below.
    std::intptr_t result = -99;
    if (c.message == qz::EXECUTECMD) {
      b.Execute(static_cast<unsigned>(c.wParam));
      result = 0;
    } else {
      EXPECT_TRUE(AnswerTextMessage(b, c.message, c.wParam, c.lParam, &result));
      EXPECT_NE(name, nullptr);
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(b.Text(), c.textAfter);
    EXPECT_EQ(Marks(b), c.marksAfter);
  }
}

TEST(TextBufferMessages, TheModelAnswersTheEditorsOwnMessages) {
  TextBuffer b;
  b.SetText("one\r\nthree");
  // Column 9 lies past the end of "three" and becomes 5. With the anchor at 0:1 the selection runs
  // from there to the end of the text, so deleting it leaves "o".
  qz::EditRange range{1, 9, 0, 1, 0};
  // A line number past the end gives a length of -1, which keeps it apart from an empty line.
  // SETSEL without a range answers 0 and keeps the selection, and an undo brings back the marks
  // along with the text.
  const MessageRow cases[] = {
      {qz::GETLINECOUNT, 0, 0, 2, "one\r\nthree", "0:0-0:0"},
      {qz::GETLINELENGTH, 1, 0, 5, "one\r\nthree", "0:0-0:0"},
      {qz::GETLINELENGTH, 2, 0, -1, "one\r\nthree", "0:0-0:0"},
      {qz::GETLINELENGTH, ~std::uintptr_t{0}, 0, -1, "one\r\nthree", "0:0-0:0"},
      {qz::SETSEL, 1, reinterpret_cast<std::intptr_t>(&range), 1, "one\r\nthree", "1:5-0:1"},
      {qz::SETSEL, 1, 0, 0, "one\r\nthree", "1:5-0:1"},
      {kMsgCanUndo, 0, 0, 0, "one\r\nthree", "1:5-0:1"},
      {qz::EXECUTECMD, kDeleteBack, 0, 0, "o", "0:1-0:1"},  // the selection goes
      {kMsgCanUndo, 0, 0, 1, "o", "0:1-0:1"},
      {kMsgCanRedo, 0, 0, 0, "o", "0:1-0:1"},
      {kMsgUndo, 0, 0, 1, "one\r\nthree", "1:5-0:1"},
      {kMsgCanRedo, 0, 0, 1, "one\r\nthree", "1:5-0:1"},
      {kMsgUndo, 0, 0, 0, "one\r\nthree", "1:5-0:1"},
      {kMsgRedo, 0, 0, 1, "o", "0:1-0:1"},
      {kMsgRedo, 0, 0, 0, "o", "0:1-0:1"},
  };
  SendInTurn(b, cases);
  // GETSEL is not answered here: the call gives false and leaves the result as it was, so a caller
  // can tell this from an answer of 0.
  std::intptr_t untouched = -99;
  EXPECT_FALSE(AnswerTextMessage(b, qz::GETSEL, 0, 0, &untouched));
  EXPECT_EQ(untouched, -99);
}

// The messages of numbers, sent in turn to one document: each row the answer, the text
// and the marks after it.
TEST(TextBufferMessages, NumberMessagesReadAndSetTheEditorsState) {
  TextBuffer b;
  b.SetText("one\r\ntwo\r\nthree");
  // All bits set, as -1 is when turned into an unsigned number; DELETELINE finds no such line and
  // answers 0.
  const std::uintptr_t kNoLine = ~std::uintptr_t{0};
  const MessageRow cases[] = {
      {kMsgIsModified, 0, 0, 0, "one\r\ntwo\r\nthree", "0:0-0:0"},
      {2846, 0, 0, 4, "one\r\ntwo\r\nthree", "0:0-0:0"},      // GETTABSIZE
      {2836, 0, 0, 0, "one\r\ntwo\r\nthree", "0:0-0:0"},      // ISTABEXPANDENABLED
      {2835, 1, 0, 1, "one\r\ntwo\r\nthree", "0:0-0:0"},      // ENABLETABEXPAND
      {2836, 0, 0, 1, "one\r\ntwo\r\nthree", "0:0-0:0"},
      {kMsgSetReadOnly, 1, 0, 1, "one\r\ntwo\r\nthree", "0:0-0:0"},
      {2874, 0, 0, 1, "one\r\ntwo\r\nthree", "0:0-0:0"},      // ISREADONLY
      {3424, 0, 0, 0, "one\r\ntwo\r\nthree", "0:0-0:0"},      // DELETELINE refused
      {kMsgSetReadOnly, 0, 0, 1, "one\r\ntwo\r\nthree", "0:0-0:0"},
      {3424, 0, 0, 1, "two\r\nthree", "0:0-0:0"},
      {3424, 5, 0, 0, "two\r\nthree", "0:0-0:0"},
      {3424, kNoLine, 0, 0, "two\r\nthree", "0:0-0:0"},
      {kMsgIsModified, 0, 0, 1, "two\r\nthree", "0:0-0:0"},
      {3485, 0, 0, 1, "two\r\nthree", "0:0-0:0"},             // SETMODIFIED
      {kMsgIsModified, 0, 0, 0, "two\r\nthree", "0:0-0:0"},
      {3459, 1, 0, 1, "two\r\nthree", "1:5-1:0"},             // SELECTLINE
      {3459, 2, 0, 0, "two\r\nthree", "1:5-1:0"},
      {4344, 0, 0, 1, "two\r\nthree", "1:5-1:0"},             // CANCUT
      {4354, 0, 0, 1, "two\r\nthree", "1:5-1:0"},             // CANCOPY
      {3464, 0, 0, 1, "two\r\n", "1:0-1:0"},                  // DELETESEL
      {4354, 0, 0, 0, "two\r\n", "1:0-1:0"},
      {3374, 0, 0, 5, "two\r\n", "1:0-1:0"},                  // GETTEXTLENGTH
      {3504, 0, 0, 1, "two\r\n", "1:0-1:0"},                  // ISCRLFENABLED
      {2934, 0, 0, 0, "two\r\n", "1:0-1:0"},                  // ISOVERTYPEENABLED
      {2924, 1, 0, 1, "two\r\n", "1:0-1:0"},                  // ENABLEOVERTYPE
      {2934, 0, 0, 1, "two\r\n", "1:0-1:0"},
      {2954, 0, 0, 1, "two\r\n", "1:0-1:0"},                  // ISCASESENSITIVEENABLED
      {2974, 0, 0, 0, "two\r\n", "1:0-1:0"},                  // ISWHOLEWORDENABLED
      {3004, 0, 0, 20, "two\r\n", "1:0-1:0"},                 // GETVISIBLELINECOUNT
      {kMsgGetTopIndex, 0, 0, 0, "two\r\n", "1:0-1:0"},
      {kMsgSetTopIndex, 1, 0, 1, "two\r\n", "1:0-1:0"},
      {kMsgGetTopIndex, 0, 0, 1, "two\r\n", "1:0-1:0"},
      {kMsgSetTopIndex, 2, 0, 0, "two\r\n", "1:0-1:0"},
      {kMsgGetTopIndex, 0, 0, 1, "two\r\n", "1:0-1:0"},
      {kMsgSetBookmark, 1, 1, 1, "two\r\n", "1:0-1:0"},
      {kMsgGetBookmark, 1, 0, 1, "two\r\n", "1:0-1:0"},
      {kMsgGetBookmark, 0, 0, 0, "two\r\n", "1:0-1:0"},
      {kMsgSetBookmark, 9, 1, 0, "two\r\n", "1:0-1:0"},
      {kMsgSetBookmark, 1, 0, 1, "two\r\n", "1:0-1:0"},
      {kMsgGetBookmark, 1, 0, 0, "two\r\n", "1:0-1:0"},
      {kMsgCanUndo, 0, 0, 1, "two\r\n", "1:0-1:0"},
      {4375, 0, 0, 1, "two\r\n", "1:0-1:0"},                  // CLEARUNDOBUFFER
      {kMsgCanUndo, 0, 0, 0, "two\r\n", "1:0-1:0"},
      {kMsgUndo, 0, 0, 0, "two\r\n", "1:0-1:0"},
  };
  SendInTurn(b, cases);
}

}  // namespace
}  // namespace qzhost
