#include "plugin/chooser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/fake/fake_host.h"
#include "tests/unit/template_rows.h"

namespace qz {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// --- the template --------------------------------------------------------

TEST(ChooserTemplate, HeaderMatchesTheLayout) {
  std::vector<std::uint8_t> bytes = ChooserTemplate();
  fake::ParsedTemplate t = fake::ParseDialogTemplate(bytes.data());

  EXPECT_EQ(t.style, 0x80C00880u | 0x40u);  // popup, caption, modal frame, centred, font; no system menu
  EXPECT_EQ(t.extendedStyle, 0u);
  EXPECT_EQ(t.itemCount, 3);
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.width, 140);
  EXPECT_EQ(t.height, 89);
  // In a dialog template a zero word here means no menu, and the next zero means the standard
  // dialog class.
  EXPECT_EQ(t.menu, 0);
  EXPECT_EQ(t.windowClass, 0);
  EXPECT_EQ(t.caption, "Choose Lua script");
  EXPECT_EQ(t.pointSize, 8);
  EXPECT_EQ(t.font, "MS Sans Serif");
  EXPECT_EQ(t.size, bytes.size());  // nothing after the last item
}

TEST(ChooserTemplate, ItemsMatchTheLayoutInCreationOrder) {
  std::vector<std::uint8_t> bytes = ChooserTemplate();
  test::ExpectItems(fake::ParseDialogTemplate(bytes.data()),
                    {{100, 0x0083, "", 2, 2, 134, 67, 0x50110101, 0x200},
                     {1, 0x0080, "Run!", 3, 71, 53, 15, 0x50010001, 0},
                     {105, 0x0080, "Cancel", 83, 71, 53, 15, 0x50010000, 0}});
}

TEST(ChooserTemplate, ItemsAreDwordAlignedWithZeroPadding) {
  std::vector<std::uint8_t> bytes = ChooserTemplate();
  fake::ParsedTemplate t = fake::ParseDialogTemplate(bytes.data());
  // The fixed header (22 bytes), the caption, the point size and the font name.
  std::size_t end = 22 + 2 * sizeof("Choose Lua script") + 2 + 2 * sizeof("MS Sans Serif");
  // Template strings are UTF-16 and sizeof counts the ending zero, so the first item is measured
  // from 22 + 36 + 2 + 28 = 88. That is already a multiple of 4, so it needs no padding.
  for (const fake::TemplateItem& item : t.items) {
    SCOPED_TRACE("item " + std::to_string(item.id));
    EXPECT_EQ(item.offset % 4, 0u);
    // Checked fatally before the subtraction below: both values are unsigned, and an item that
    // overlapped the one before would give a huge gap instead of a negative one.
    ASSERT_LE(end, item.offset);
    // Fewer than four bytes means the padding is the least that reaches the next multiple of 4.
    EXPECT_LT(item.offset - end, 4u);
    for (std::size_t i = end; i < item.offset; ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
    end = item.end;
  }
  // Style words are little-endian.
  EXPECT_THAT(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
              ElementsAre(0xC0, 0x08, 0xC0, 0x80));
}

// --- how the dialog ends -------------------------------------------------

const ScriptList kThree = {"A.lua", "a.lua", "b.lua"};

class ChooserTest : public ::testing::Test {
 protected:
  // Input has to be queued before this call, which returns when the dialog has ended.
  int Choose(const ScriptList& list) { return ChooseScript(host->main, list); }
  // Valid once a chooser has opened. The record outlives the window, so tests read it after the
  // dialog was destroyed.
  fake::Host::DialogState& Dialog() { return *host->dialog; }

  fake::HostGuard host;
};

struct EndCase {
  const char* what;
  ScriptList list;
  // A std::function and not a plain function pointer, because some of the lambdas capture a button
  // id.
  std::function<void(fake::Host&)> user;
  int expected;
};

// Enter and Run! give the selected index, which starts at 0 and moves by one for Down; cancelling
// gives -1 whatever is selected. With an empty list nothing is selected, so Enter and Run! give -1
// as well.
TEST(Chooser, EachUserActionEndsWithItsValue) {
  const int run = kRunButtonId, cancel = kCancelButtonId;
  const EndCase cases[] = {
      {"Enter", kThree, [](fake::Host& h) { h.PressKey(fake::kVkReturn); }, 0},
      {"Down, Enter", kThree,
       [](fake::Host& h) { h.PressKey(fake::kVkDown); h.PressKey(fake::kVkReturn); }, 1},
      {"Down past the end, Enter", kThree,
       [](fake::Host& h) {
         // Five presses on three entries: the selection goes 0, 1, 2 and then stays at 2 instead
         // of wrapping to the top.
         for (int i = 0; i < 5; ++i) h.PressKey(fake::kVkDown);
         h.PressKey(fake::kVkReturn);
       },
       2},
      {"click Run!", kThree, [run](fake::Host& h) { h.Click(run); }, 0},
      {"Down, Down, click Run!", kThree,
       [run](fake::Host& h) {
         h.PressKey(fake::kVkDown);
         h.PressKey(fake::kVkDown);
         h.Click(run);
       },
       2},
      {"Escape", kThree, [](fake::Host& h) { h.PressKey(fake::kVkEscape); }, -1},
      {"Down, Escape", kThree,
       [](fake::Host& h) { h.PressKey(fake::kVkDown); h.PressKey(fake::kVkEscape); }, -1},
      {"click Cancel", kThree, [cancel](fake::Host& h) { h.Click(cancel); }, -1},
      {"Down, click Cancel", kThree,
       [cancel](fake::Host& h) { h.PressKey(fake::kVkDown); h.Click(cancel); }, -1},
      {"double-click does not end; Enter then runs it", kThree,
       [](fake::Host& h) { h.DoubleClickItem(2); h.PressKey(fake::kVkReturn); }, 2},
      {"double-click, then Escape", kThree,
       [](fake::Host& h) { h.DoubleClickItem(1); h.PressKey(fake::kVkEscape); }, -1},
      {"Alt+F4 is Cancel", kThree, [](fake::Host& h) { h.PressAltF4(); }, -1},
      {"Down, Alt+F4", kThree,
       [](fake::Host& h) { h.PressKey(fake::kVkDown); h.PressAltF4(); }, -1},
      {"Tab to Run!, Enter", kThree,
       [](fake::Host& h) { h.PressKey(fake::kVkTab); h.PressKey(fake::kVkReturn); }, 0},
      {"Tab, Tab to Cancel, Enter", kThree,
       [](fake::Host& h) {
         // Two Tabs take the focus from the list past Run! to Cancel. Enter then presses the
         // focused button, so the result is -1 although the list still has a selection.
         h.PressKey(fake::kVkTab);
         h.PressKey(fake::kVkTab);
         h.PressKey(fake::kVkReturn);
       },
       -1},
      {"empty list, Enter", {}, [](fake::Host& h) { h.PressKey(fake::kVkReturn); }, -1},
      {"empty list, click Run!", {}, [run](fake::Host& h) { h.Click(run); }, -1},
      {"empty list, Escape", {}, [](fake::Host& h) { h.PressKey(fake::kVkEscape); }, -1},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    fake::HostGuard fresh;
    c.user(*fresh);
    EXPECT_EQ(ChooseScript(fresh->main, c.list), c.expected);
    // Together these two checks pin the end to the last input: nothing is left unread, and the
    // loop never asked for more. In the double-click rows a dialog that closed too soon would
    // leave the following key in the queue.
    EXPECT_TRUE(fresh->queue.empty()) << "ended before the last input";
    EXPECT_EQ(fresh->emptyQueueReads, 0) << "did not end at the last input";
  }
}

TEST_F(ChooserTest, OpensFilledWithTheFirstEntrySelectedAndFocused) {
  // Escape is there just to end the loop; the checks look at what was recorded while the dialog
  // was open.
  host->PressKey(fake::kVkEscape);
  Choose(kThree);
  EXPECT_EQ(Dialog().items, kThree);
  EXPECT_EQ(Dialog().selection, 0);
  EXPECT_EQ(Dialog().focusAtOpen, Dialog().controls.at(kScriptListId));
  EXPECT_TRUE(Dialog().shown);
  EXPECT_EQ(Dialog().owner, host->main);
  ASSERT_EQ(host->dialogTemplates.size(), 1u);
  EXPECT_EQ(host->dialogTemplates[0], ChooserTemplate());
}

// The widest name in the list box's font, not the longest, sets how far it scrolls.
TEST(Chooser, ScrollsSidewaysAsFarAsTheWidestName) {
  struct ExtentCase {
    const char* what;
    ScriptList list;
    int extent;
  };
  // "WWWWWW.lua" has 10 characters against 17 in the longest name, yet its six wide letters win.
  // The expected extent is the text width plus 4, but an empty list gets 0 and not 4.
  const ExtentCase cases[] = {
      {"wide capitals beat a longer name", {"a.lua", "WWWWWW.lua", "abcdefghijklm.lua"},
       6 * fake::CharWidth('W') + 4 * fake::CharWidth('a') + 4},
      {"one name", {"abc"}, 3 * fake::CharWidth('a') + 4},
      {"empty list", {}, 0},
  };
  for (const ExtentCase& c : cases) {
    SCOPED_TRACE(c.what);
    fake::HostGuard host;
    host->PressKey(fake::kVkEscape);
    ChooseScript(host->main, c.list);
    EXPECT_EQ(host->dialog->horizontalExtent, c.extent);
  }
}

TEST_F(ChooserTest, EscapeArrivesAsCommand200FromTheAccelerator) {
  host->PressKey(fake::kVkEscape);
  Choose(kThree);
  // The 1 is the notification code that WM_COMMAND carries for an accelerator, which tells this
  // command from a button click. The list also shows that Escape sent a single command.
  EXPECT_THAT(Dialog().commands, ElementsAre(Pair(kEscapeCommand, 1u)));
}

TEST_F(ChooserTest, OwnerIsDisabledWhileShownThenEnabledAndFocused) {
  host->PressKey(fake::kVkDown);
  host->PressKey(fake::kVkReturn);
  Choose(kThree);
  EXPECT_TRUE(Dialog().ownerDisabledInLoop);
  // Order and count both matter: one disable, then one enable. An owner left disabled would take
  // no more input after the chooser closed.
  EXPECT_THAT(host->enableCalls, ElementsAre(Pair(host->main, false), Pair(host->main, true)));
  // Guards the back() below, which is undefined on an empty list. Only the last focus call counts,
  // as others may come before it.
  ASSERT_FALSE(host->focusCalls.empty());
  EXPECT_EQ(host->focusCalls.back(), host->main);
  EXPECT_TRUE(Dialog().destroyed);
  EXPECT_FALSE(host->IsWindow(Dialog().window));
  EXPECT_TRUE(host->liveAccelerators.empty());
}

struct LoopEndCase {
  const char* what;
  std::function<void(fake::Host&)> user;
  // Exit codes expected to be posted again; empty when the loop ended without WM_QUIT.
  std::vector<int> quitPosts;
};

TEST(Chooser, ALoopThatEndsWithoutAChoiceIsCancelAndCleansUp) {
  // GetMessage gives 0 for WM_QUIT and -1 for a failure, and the loop must end on both. The quit
  // code 7 is posted again so that the outer loop sees it too. In the last row entry 1 is selected
  // when the loop fails, and the result is still no choice.
  const LoopEndCase cases[] = {
      {"WM_QUIT is posted again", [](fake::Host& h) { h.QueueQuit(7); }, {7}},
      {"GetMessage fails", [](fake::Host& h) { h.QueueFailure(); }, {}},
      {"Down, then GetMessage fails",
       [](fake::Host& h) { h.PressKey(fake::kVkDown); h.QueueFailure(); }, {}},
  };
  for (const LoopEndCase& c : cases) {
    SCOPED_TRACE(c.what);
    fake::HostGuard fresh;
    c.user(*fresh);
    EXPECT_EQ(ChooseScript(fresh->main, kThree), kNoChoice);
    EXPECT_EQ(fresh->quitPosts, c.quitPosts);
    EXPECT_THAT(fresh->enableCalls, ElementsAre(Pair(fresh->main, false), Pair(fresh->main, true)));
    EXPECT_TRUE(fresh->dialog->destroyed);
    EXPECT_TRUE(fresh->liveAccelerators.empty());
  }
}

TEST_F(ChooserTest, ADialogThatCannotBeMadeIsCancelAndLeavesTheOwnerAlone) {
  host->failCreateDialog = true;
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(Choose(kThree), kNoChoice);
  // The owner may be disabled only after the dialog exists; doing it earlier would call for an
  // undo on this path.
  EXPECT_TRUE(host->enableCalls.empty());
  EXPECT_TRUE(host->disabled.empty());
  EXPECT_TRUE(host->liveAccelerators.empty());
  EXPECT_EQ(host->queue.size(), 1u);  // no loop ran
}

TEST_F(ChooserTest, ASecondChooserStartsAfresh) {
  host->PressKey(fake::kVkDown);
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(Choose(kThree), 1);
  // The same host is used again with a shorter list. A selection of 1 kept from the first run
  // would lie outside it, so 0 shows that the state was reset.
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(Choose({"only.lua"}), 0);
  EXPECT_EQ(Dialog().items, ScriptList{"only.lua"});
}

}  // namespace
}  // namespace qz
