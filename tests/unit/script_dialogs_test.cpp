// The windows that scripts show (qz.ask, qz.input, qz.choose, qz.show and the console's), over
// the fake host: their templates byte by byte, and what each user action ends them with.
#include "dialogs/script_dialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialog_fit.h"
#include "dialogs/dialog_text.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/template_rows.h"

namespace qz {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::Pair;

// --- the templates -------------------------------------------------------

struct TemplateRow {
  const char* what;
  // A function and not its bytes, so that each template is built inside the trace of its own row.
  std::vector<std::uint8_t> (*make)();
  // In dialog units, like the items' positions. The layouts keep a margin of 7: in the input box 7
  // + 206 + 7 = 220 across, Cancel ends at 163 + 50 = 213, and the buttons end at 41 + 14 = 55 of
  // 62.
  std::int16_t width, height;
  std::vector<test::ItemRow> items;
};

// A template is one packed block of bytes in which each item's place depends on the lengths before
// it, so the test parses it back and compares fields.
TEST(ScriptDialogTemplates, MatchTheirLayoutsByteForByte) {
  const TemplateRow rows[] = {
      {"input", InputTemplate, 220, 62,
       {{110, 0x0082, "", 7, 7, 206, 8, 0x50000080, 0},
        {111, 0x0081, "", 7, 19, 206, 14, 0x50010080, 0x200},
        {1, 0x0080, "OK", 109, 41, 50, 14, 0x50010001, 0},
        {2, 0x0080, "Cancel", 163, 41, 50, 14, 0x50010000, 0}}},
      {"list", ListTemplate, 220, 180,
       {{110, 0x0082, "", 7, 7, 206, 8, 0x50000080, 0},
        {112, 0x0083, "", 7, 19, 206, 134, 0x50210101, 0x200},
        {1, 0x0080, "OK", 109, 159, 50, 14, 0x50010001, 0},
        {2, 0x0080, "Cancel", 163, 159, 50, 14, 0x50010000, 0}}},
      {"text window", TextWindowTemplate, 400, 246,
       {{113, 0x0081, "", 7, 7, 386, 211, 0x503109C4, 0x200},
        {1, 0x0080, "OK", 343, 225, 50, 14, 0x50010001, 0}}},
  };
  for (const TemplateRow& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<std::uint8_t> bytes = row.make();
    fake::ParsedTemplate t = fake::ParseDialogTemplate(bytes.data());
    // Popup, caption, system menu (the close box), modal frame, centred, font.
    EXPECT_EQ(t.style, 0x80C808C0u);
    EXPECT_EQ(t.extendedStyle, 0u);
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, 0);
    EXPECT_EQ(t.width, row.width);
    EXPECT_EQ(t.height, row.height);
    EXPECT_EQ(t.menu, 0);
    EXPECT_EQ(t.windowClass, 0);
    EXPECT_EQ(t.caption, "");  // set when it opens: the script's caption is ANSI, not ASCII
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(t.font, "MS Sans Serif");
    // The parser gets a pointer and no length. Comparing what it consumed with the vector's size
    // catches bytes left over at the end, or a read past it.
    EXPECT_EQ(t.size, bytes.size());
    test::ExpectItems(t, row.items);
  }
}

// --- texts and sizes -----------------------------------------------------

TEST(DialogText, EveryLineBreakBecomesCrLf) {
  const std::pair<const char*, const char*> rows[] = {
      {"one", "one"},
      {"a\nb", "a\r\nb"},
      {"a\r\nb", "a\r\nb"},
      {"a\rb", "a\r\nb"},
      {"a\n\nb\r\r\n", "a\r\n\r\nb\r\n\r\n"},
      {"\n", "\r\n"},
      {"", ""},
  };
  for (const auto& [text, shown] : rows) EXPECT_EQ(WithCrLf(text), shown) << text;
}

// Each break opens a new line, even at the very end: "abc\r\nde\nfghij\r" has three breaks and so
// four lines, the widest being fghij with 5 columns. Empty text still counts as one line. A tab
// moves on to the next multiple of 8, so "\tx" and "abc\tx" both come to 9.
TEST(DialogText, AGridCountsLinesAndTheWidestLineWithTabsToEight) {
  struct Row {
    const char* text;
    std::size_t columns, lines;
  };
  const Row rows[] = {
      {"", 0, 1}, {"abc", 3, 1}, {"abc\r\nde\nfghij\r", 5, 4}, {"\tx", 9, 1}, {"abc\tx", 9, 1},
  };
  for (const Row& row : rows) {
    TextGrid grid = GridOf(row.text);
    EXPECT_EQ(grid.columns, row.columns) << row.text;
    EXPECT_EQ(grid.lines, row.lines) << row.text;
  }
}

// Width and height are worked out separately: what the text lacks, but no more than the work area
// leaves, and never less than zero. In "past the screen" the text lacks 5000 - 300 = 4700 pixels
// across while the area leaves 1024 - 340 = 684, so 684 it is. In the last row the window is wider
// than the area, and the negative room becomes 0: a window is not shrunk.
TEST(DialogFit, GrowsAsFarAsTheTextNeedsAndTheWorkAreaAllows) {
  struct Row {
    const char* what;
    Pixels needed, shown, window, area, growth;
  };
  const Row rows[] = {
      {"fits already", {100, 13}, {300, 13}, {340, 110}, {1024, 740}, {0, 0}},
      {"three lines", {100, 39}, {300, 13}, {340, 110}, {1024, 740}, {0, 26}},
      {"wider", {500, 13}, {300, 13}, {340, 110}, {1024, 740}, {200, 0}},
      {"past the screen", {5000, 9000}, {300, 13}, {340, 110}, {1024, 740}, {684, 630}},
      {"a window already too big", {5000, 9000}, {300, 13}, {1100, 800}, {1024, 740}, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Pixels growth = GrowthToFit(row.needed, row.shown, row.window, row.area);
    EXPECT_EQ(growth.width, row.growth.width);
    EXPECT_EQ(growth.height, row.growth.height);
  }
}

// --- how they end --------------------------------------------------------

// The input queued from here on is for the first dialog; what a test queued before is typed
// ahead of it.
class ScriptDialogTest : public ::testing::Test {
 protected:
  ScriptDialogTest() { host->inputFor = 1; }
  fake::Host::DialogState& Dialog() { return *host->dialog; }
  std::string Text(int id) { return Dialog().texts[id]; }

  fake::HostGuard host;
};

// Only Yes and No count as answers. Another button, even OK, is taken as a cancel, and 0, which
// the system returns when it could not show the box, becomes kDialogNotMade.
TEST(Question, TheBoxsResultBecomesTheAnswer) {
  const std::pair<int, int> rows[] = {
      {sys::kIdYes, kAnsweredYes}, {sys::kIdNo, kAnsweredNo}, {sys::kIdCancel, kDialogCancelled},
      {sys::kIdOk, kDialogCancelled}, {0, kDialogNotMade},
  };
  for (const auto& [box, answer] : rows) EXPECT_EQ(QuestionAnswer(box), answer) << box;
}

TEST_F(ScriptDialogTest, TheQuestionIsASystemBoxWithYesNoCancelAndTheQuestionIcon) {
  // Overrides the fixture's 1, so the key below counts as typed before any dialog was up.
  host->inputFor = 0;
  host->PressKey(fake::kVkReturn);  // typed into the frozen host: not an answer
  host->onMessageBox = [](const fake::ShownBox&) { return sys::kIdNo; };
  EXPECT_EQ(AskQuestion(host->main, "Replace all?", "Lua"), kAnsweredNo);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].owner, host->main);
  EXPECT_EQ(host->boxes[0].text, "Replace all?");
  EXPECT_EQ(host->boxes[0].caption, "Lua");
  // The Yes, No and Cancel buttons (0x03) together with the question icon (0x20).
  EXPECT_EQ(host->boxes[0].style, 0x23u);
  // The early Enter was taken off the queue, so it can neither answer the box nor reach the host
  // afterwards.
  EXPECT_TRUE(host->queue.empty());
}

struct InputRow {
  const char* what;
  // Queues all of the user's input before the dialog opens; the dialog's message loop then works
  // through it in order.
  std::function<void(fake::Host&)> user;
  int end;
  const char* text;  // the answer, for an end of 0
};

// An empty answer is not a cancel: deleting the selected default and pressing OK ends with 0 and
// "". A quit sent to the host ends the dialog like Cancel does.
TEST(InputDialog, EachUserActionEndsWithItsAnswer) {
  const InputRow rows[] = {
      {"Enter keeps the default", [](fake::Host& h) { h.PressKey(fake::kVkReturn); }, 0, "12"},
      {"typing replaces the default, all of it selected",
       [](fake::Host& h) { h.TypeText("42"); h.PressKey(fake::kVkReturn); }, 0, "42"},
      {"a backspace takes the selection away",
       [](fake::Host& h) { h.TypeText("\b"); h.Click(sys::kIdOk); }, 0, ""},
      {"typing, then a backspace", [](fake::Host& h) { h.TypeText("abc\b"); h.Click(sys::kIdOk); }, 0, "ab"},
      {"Escape", [](fake::Host& h) { h.TypeText("42"); h.PressKey(fake::kVkEscape); }, kDialogCancelled, ""},
      {"Cancel", [](fake::Host& h) { h.Click(sys::kIdCancel); }, kDialogCancelled, ""},
      {"the close box", [](fake::Host& h) { h.PressAltF4(); }, kDialogCancelled, ""},
      {"Tab to OK, Enter",
       [](fake::Host& h) { h.PressKey(fake::kVkTab); h.PressKey(fake::kVkReturn); }, 0, "12"},
      {"Tab, Tab to Cancel, Enter",
       [](fake::Host& h) { h.PressKey(fake::kVkTab); h.PressKey(fake::kVkTab); h.PressKey(fake::kVkReturn); },
       kDialogCancelled, ""},
      {"the host quits", [](fake::Host& h) { h.QueueQuit(3); }, kDialogCancelled, ""},
  };
  for (const InputRow& row : rows) {
    SCOPED_TRACE(row.what);
    // A new host for each row, so no queued input or dialog carries over from the row before.
    fake::HostGuard host;
    host->inputFor = 1;
    row.user(*host);
    // A marker that shows whether the out parameter was written: a dialog that is cancelled must
    // leave the caller's string as it was.
    std::string text = "untouched";
    EXPECT_EQ(AskForText(host->main, "Line?", "12", "Go to", &text), row.end);
    if (row.end == 0) EXPECT_EQ(text, row.text);
    else EXPECT_EQ(text, "untouched");
    EXPECT_TRUE(host->queue.empty()) << "ended before the last input";
    EXPECT_TRUE(host->dialog->destroyed);
  }
}

TEST_F(ScriptDialogTest, TheInputBoxOpensWithItsTextAllSelectedAndFocused) {
  host->inputFor = 0;
  host->PressKey(fake::kVkEscape);  // typed ahead: dropped, so the dialog answers with Enter
  host->inputFor = 1;
  host->PressKey(fake::kVkReturn);
  std::string text;
  EXPECT_EQ(AskForText(host->main, "Line?", "12", "Go to", &text), 0);
  EXPECT_EQ(text, "12");
  EXPECT_EQ(Dialog().caption, "Go to");
  EXPECT_EQ(Text(kPromptId), "Line?");
  EXPECT_EQ(Dialog().focusAtOpen, Dialog().controls.at(kInputBoxId));
  // From 0 to -1 is how an edit control is told to select its whole text, whatever its length. The
  // first key typed therefore replaces the default.
  EXPECT_EQ(Dialog().editSelection, std::make_pair(0, -1));
  EXPECT_EQ(Dialog().editLimit, 0u);  // as much as an edit box holds
  EXPECT_EQ(host->dialogTemplates.at(0), InputTemplate());
}

TEST_F(ScriptDialogTest, TheInputBoxTakesFortyThousandBytes) {
  // On Windows an edit box stops at 32,767 characters unless its limit is changed, so 40,000 would
  // be cut short if the dialog left the limit alone.
  const std::string typed(40000, 'x');
  host->TypeText(typed);
  host->PressKey(fake::kVkReturn);
  std::string text;
  EXPECT_EQ(AskForText(host->main, "Text?", "", "Lua", &text), 0);
  EXPECT_EQ(text, typed);
}

// The prompt's lines in the fake's font: 13 pixels each.
TEST(InputDialog, APromptOfSeveralLinesMakesTheDialogTallerUpToTheScreen) {
  struct Row {
    const char* what;
    std::string prompt;
    // Two lines more than the template has room for make 2 * 13 = 26 pixels. LF and CR LF must
    // give the same growth, and a long line makes the dialog wider but no taller, so it is not
    // wrapped.
    int taller;
    bool wider;
  };
  const Row rows[] = {
      {"one line", "Line?", 0, false},
      {"three lines, LF", "one\ntwo\nthree", 26, false},
      {"three lines, CR LF", "one\r\ntwo\r\nthree", 26, false},
      {"a long line", std::string(150, 'x'), 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fake::HostGuard host;
    host->inputFor = 1;
    host->PressKey(fake::kVkReturn);
    std::string text;
    AskForText(host->main, row.prompt, "", "Lua", &text);
    fake::Host::DialogState& d = *host->dialog;
    sys::Rect shown = d.windowRect;
    int height = shown.bottom - shown.top, width = shown.right - shown.left;
    // Turns the template's dialog units into pixels, where a base unit is 8 units high and 4 wide.
    // Adding half the divisor rounds to the nearest: with a base height of 13, (62 * 13 + 4) / 8
    // is 101. The caption and the frame on both sides come on top, because windowRect covers the
    // whole window.
    int templateHeight = (62 * fake::kDialogBaseY + 4) / 8 + fake::kCaption + 2 * fake::kFrame;
    int templateWidth = (220 * fake::kDialogBaseX + 2) / 4 + 2 * fake::kFrame;
    EXPECT_EQ(height - templateHeight, row.taller);
    EXPECT_EQ(width > templateWidth, row.wider);
    EXPECT_EQ(d.texts[kPromptId], WithCrLf(row.prompt));
  }
}

// All four edges are compared, so the dialog has to be moved as well as enlarged: growing from
// where it opened would push it over the right and bottom edges.
TEST_F(ScriptDialogTest, APromptTooBigForTheScreenStopsAtItsEdges) {
  std::string prompt;
  for (int i = 0; i < 500; ++i) prompt += std::string(300, 'x') + "\n";
  host->PressKey(fake::kVkReturn);
  std::string text;
  AskForText(host->main, prompt, "", "Lua", &text);
  const sys::Rect& r = Dialog().windowRect;
  EXPECT_EQ(r.left, host->workArea.left);
  EXPECT_EQ(r.top, host->workArea.top);
  EXPECT_EQ(r.right, host->workArea.right);
  EXPECT_EQ(r.bottom, host->workArea.bottom);
}

// The two names in c stand next to each other so that typing the letter twice can be told from
// typing it once: the first c goes to cherry at 2, the second on to cranberry at 3.
const std::vector<const char*> kFruit = {"apple", "banana", "cherry", "cranberry", "date"};

struct ChoiceRow {
  const char* what;
  int selected;
  std::function<void(fake::Host&)> user;
  // The chosen item's index, counted from 0, or a code for a dialog that was cancelled. The rows
  // that cancel start at 2, so a dialog that returned its selection regardless would be noticed.
  int end;
};

TEST(ListDialog, EachUserActionEndsWithItsChoice) {
  const ChoiceRow rows[] = {
      {"Enter takes the first selected", 0, [](fake::Host& h) { h.PressKey(fake::kVkReturn); }, 0},
      {"another selected first", 3, [](fake::Host& h) { h.PressKey(fake::kVkReturn); }, 3},
      {"Down, Enter", 0, [](fake::Host& h) { h.PressKey(fake::kVkDown); h.PressKey(fake::kVkReturn); }, 1},
      {"a letter jumps", 0, [](fake::Host& h) { h.TypeText("c"); h.PressKey(fake::kVkReturn); }, 2},
      {"the same letter again jumps on", 0,
       [](fake::Host& h) { h.TypeText("cc"); h.PressKey(fake::kVkReturn); }, 3},
      {"a letter in capitals", 0, [](fake::Host& h) { h.TypeText("D"); h.Click(sys::kIdOk); }, 4},
      {"a double-click chooses", 0, [](fake::Host& h) { h.DoubleClickItem(2); }, 2},
      {"Escape", 2, [](fake::Host& h) { h.PressKey(fake::kVkEscape); }, kDialogCancelled},
      {"Cancel", 2, [](fake::Host& h) { h.Click(sys::kIdCancel); }, kDialogCancelled},
      {"the close box", 2, [](fake::Host& h) { h.PressAltF4(); }, kDialogCancelled},
  };
  for (const ChoiceRow& row : rows) {
    SCOPED_TRACE(row.what);
    fake::HostGuard host;
    host->inputFor = 1;
    row.user(*host);
    EXPECT_EQ(ChooseFromList(host->main, "Pick", kFruit, row.selected, "Lua"), row.end);
    EXPECT_TRUE(host->queue.empty()) << "ended before the last input";
    EXPECT_EQ(host->dialog->items, std::vector<std::string>(kFruit.begin(), kFruit.end()));
  }
}

// 99999 does not fit in 16 bits, so a selection cut to that size on its way in or out would come
// back as another number.
TEST_F(ScriptDialogTest, TheListIsFilledWithItsDrawingOffAndFocused) {
  std::vector<std::string> names;
  for (int i = 0; i < 100000; ++i) names.push_back("item " + std::to_string(i));
  std::vector<const char*> items;
  // A loop of its own, because the pointers may be taken only once names has stopped growing. When
  // a vector reallocates it moves its strings, and a short string keeps its characters inside the
  // object, so earlier pointers would be left dangling.
  for (const std::string& name : names) items.push_back(name.c_str());
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(ChooseFromList(host->main, "Pick", items, 99999, "Lua"), 99999);
  EXPECT_EQ(Dialog().items.size(), 100000u);
  // No item was added while the list was being redrawn; the next check makes sure that drawing was
  // switched on again afterwards.
  EXPECT_EQ(Dialog().addsWhileRedrawn, 0);
  EXPECT_TRUE(Dialog().redraw);
  EXPECT_EQ(Dialog().storageAsked, 100000u);
  EXPECT_EQ(Dialog().focusAtOpen, Dialog().controls.at(kChoiceListId));
  EXPECT_EQ(host->dialogTemplates.at(0), ListTemplate());
}

TEST_F(ScriptDialogTest, AListBoxThatTakesNotEveryItemIsNoDialog) {
  // Room for three of the five names. A list that lacks items would offer the user a wrong choice,
  // so the dialog is given up and destroyed, and no window stays disabled behind it.
  host->listBoxRoom = 3;
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(ChooseFromList(host->main, "Pick", kFruit, 0, "Lua"), kDialogNotMade);
  EXPECT_TRUE(Dialog().destroyed);
  EXPECT_TRUE(host->disabled.empty());
}

struct CloseRow {
  const char* what;
  std::function<void(fake::Host&)> user;
};

// There is nothing to choose here, so Escape and the close box return 0 just like OK, unlike in
// the other two dialogs. In the last row Ctrl+A must not close the window: the Enter after it
// would then be left in the queue.
TEST(TextWindow, EnterEscapeOkAndTheCloseBoxEachCloseIt) {
  const CloseRow rows[] = {
      {"Enter", [](fake::Host& h) { h.PressKey(fake::kVkReturn); }},
      {"Escape", [](fake::Host& h) { h.PressKey(fake::kVkEscape); }},
      {"OK", [](fake::Host& h) { h.Click(sys::kIdOk); }},
      {"the close box", [](fake::Host& h) { h.PressAltF4(); }},
      {"Ctrl+A, then Enter", [](fake::Host& h) { h.PressCtrl('A'); h.PressKey(fake::kVkReturn); }},
  };
  for (const CloseRow& row : rows) {
    SCOPED_TRACE(row.what);
    fake::HostGuard host;
    host->inputFor = 1;
    row.user(*host);
    EXPECT_EQ(ShowText(host->main, "report", "Lua"), 0);
    EXPECT_TRUE(host->queue.empty()) << "ended before the last input";
  }
}

TEST_F(ScriptDialogTest, TheTextShowsInAFixedFontWithItsLineBreaksTheCaretAtItsStart) {
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(ShowText(host->main, "words: 3\nlines: 1\n", "Word count"), 0);
  EXPECT_EQ(Dialog().caption, "Word count");
  EXPECT_EQ(Text(kReportBoxId), "words: 3\r\nlines: 1\r\n");
  EXPECT_EQ(Dialog().fonts.at(kReportBoxId), fake::kFixedFont);
  EXPECT_EQ(Dialog().editLimit, 0u);
  EXPECT_EQ(Dialog().focusAtOpen, Dialog().controls.at(kReportBoxId));
  // An empty selection at 0 puts the caret at the start, so a long text opens at its top and not
  // selected as the input box's text is.
  EXPECT_EQ(Dialog().editSelection, std::make_pair(0, 0));
  EXPECT_EQ(host->dialogTemplates.at(0), TextWindowTemplate());
}

// The window opens with the selection at (0, 0), so (0, -1) can only come from the key. Escape is
// there to end the dialog.
TEST_F(ScriptDialogTest, CtrlASelectsTheWholeText) {
  host->PressCtrl('A');
  host->PressKey(fake::kVkEscape);
  ShowText(host->main, "report", "Lua");
  EXPECT_EQ(Dialog().editSelection, std::make_pair(0, -1));
}

// In the fake's fixed font a column is 8 pixels and a line 13.
TEST(TextWindow, GrowsToTheTextUpToTheScreen) {
  struct Row {
    const char* what;
    std::string text;
    int wider, taller;  // than the template, in pixels; -1: to the work area's edge
  };
  const Row rows[] = {
      {"short", "a few words", 0, 0},
      {"120 columns", std::string(120, 'x'), 120 * 8 + 24 - (386 * 6 + 2) / 4, 0},
      {"16 MiB", std::string(16 << 20, 'x') + "\n" + std::string(100, '\n'), -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fake::HostGuard host;
    host->inputFor = 1;
    host->PressKey(fake::kVkReturn);
    EXPECT_EQ(ShowText(host->main, row.text, "Lua"), 0);
    const fake::Host::DialogState& d = *host->dialog;
    int width = d.windowRect.right - d.windowRect.left, height = d.windowRect.bottom - d.windowRect.top;
    // The same conversion as for the input box, with the fake's base unit of 6 by 13 written out:
    // 400 by 246 units become 600 by 400 pixels before the frame and caption.
    int templateWidth = (400 * 6 + 2) / 4 + 2 * fake::kFrame;
    int templateHeight = (246 * 13 + 4) / 8 + fake::kCaption + 2 * fake::kFrame;
    if (row.wider < 0) EXPECT_EQ(width, host->workArea.right - host->workArea.left);
    else EXPECT_EQ(width - templateWidth, row.wider);
    if (row.taller < 0) EXPECT_EQ(height, host->workArea.bottom - host->workArea.top);
    else EXPECT_EQ(height - templateHeight, row.taller);
  }
}

// --- what all of them share ------------------------------------------------

struct Shown {
  const char* what;
  // Gives all the dialogs one signature, so that the tests below can run the same checks on each;
  // the result is the dialog's end code.
  std::function<int(sys::Window owner)> show;
};

// A dialog added here comes under all four tests below. The input box's text goes to a local that
// is thrown away, since only the end code matters to them.
const Shown kEveryDialog[] = {
    {"input", [](sys::Window owner) { std::string t; return AskForText(owner, "?", "", "Lua", &t); }},
    {"list", [](sys::Window owner) { return ChooseFromList(owner, "?", kFruit, 0, "Lua"); }},
    {"text", [](sys::Window owner) { return ShowText(owner, "text", "Lua"); }},
};

// The owner must be switched off once and on again once, in that order, and must be the last
// window to get the focus. An owner left disabled would take no more input from the user. The
// keyboard shortcuts loaded for the dialog have to be released too.
TEST(ScriptDialogs, DisableTheirOwnerWhileShownThenEnableAndFocusIt) {
  for (const Shown& dialog : kEveryDialog) {
    SCOPED_TRACE(dialog.what);
    fake::HostGuard host;
    host->inputFor = 1;
    host->PressKey(fake::kVkEscape);
    dialog.show(host->main);
    EXPECT_TRUE(host->dialog->ownerDisabledInLoop);
    EXPECT_EQ(host->dialog->owner, host->main);
    EXPECT_THAT(host->enableCalls, ElementsAre(Pair(host->main, false), Pair(host->main, true)));
    EXPECT_EQ(host->focusCalls.back(), host->main);
    EXPECT_TRUE(host->dialog->destroyed);
    EXPECT_TRUE(host->liveAccelerators.empty());
  }
}

TEST(ScriptDialogs, WithoutAnOwnerTheyTouchNoOtherWindow) {
  for (const Shown& dialog : kEveryDialog) {
    SCOPED_TRACE(dialog.what);
    fake::HostGuard host;
    host->inputFor = 1;
    host->PressKey(fake::kVkEscape);
    // 0 stands for no owner. The dialog may still set the focus within itself, so only the main
    // window is ruled out, while no window at all may be enabled or disabled.
    dialog.show(0);
    EXPECT_EQ(host->dialog->owner, 0u);
    EXPECT_TRUE(host->enableCalls.empty());
    EXPECT_THAT(host->focusCalls, Not(Contains(host->main)));
  }
}

TEST(ScriptDialogs, ADialogThatCannotBeMadeSaysSoAndLeavesTheOwnerAlone) {
  for (const Shown& dialog : kEveryDialog) {
    SCOPED_TRACE(dialog.what);
    fake::HostGuard host;
    host->failCreateDialog = true;
    EXPECT_EQ(dialog.show(host->main), kDialogNotMade);
    // The owner may be disabled only once the dialog exists; otherwise a failure here would have
    // to undo it.
    EXPECT_TRUE(host->enableCalls.empty());
  }
}

// inputFor is left alone, so both inputs count as queued before the dialog. The Enter must be
// dropped, for it would have ended each dialog with 0. The quit is no keystroke: it cancels the
// dialog, even the text window, and is posted again with its code 4 so that the host's own message
// loop still receives it.
TEST(ScriptDialogs, KeysTypedAheadAreDroppedAndTheHostsQuitIsKept) {
  for (const Shown& dialog : kEveryDialog) {
    SCOPED_TRACE(dialog.what);
    fake::HostGuard host;
    host->PressKey(fake::kVkReturn);  // typed while the script ran
    host->QueueQuit(4);               // the host was asked to quit meanwhile
    EXPECT_EQ(dialog.show(host->main), kDialogCancelled);
    EXPECT_EQ(host->quitPosts, std::vector<int>{4});
    EXPECT_TRUE(host->queue.empty());
  }
}

}  // namespace
}  // namespace qz
