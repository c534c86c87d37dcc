// qz.ask, qz.input, qz.choose and qz.show from Lua, and qz.title, qz.documents and
// qz.activate, against the fake host's windows: what each gives for each answer, what it
// refuses, and that the runaway guard counts at most a second of the time one is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/script_dialogs.h"
#include "host/messages.h"
#include "lualib.h"
#include "script/engine/runaway_guard.h"
#include "script/functions/constants.h"
#include "script/libraries/qz_library.h"
#include "tests/unit/script_fixture.h"

namespace qz {
namespace {

using test::Results;

// qz and base over one document; the input queued is for the first dialog.
class QzDialogs : public test::QzDocumentTest {
 protected:
  QzDialogs() { host->inputFor = 1; }
};

// Each button of the message box has its own Lua value, so a script can tell No (false) from
// Cancel (nil), though both fail a plain if.
TEST_F(QzDialogs, AskGivesTrueFalseOrNil) {
  const std::pair<int, const char*> rows[] = {
      {sys::kIdYes, "true"}, {sys::kIdNo, "false"}, {sys::kIdCancel, "nil"},
  };
  for (const auto& [box, answer] : rows) {
    // The init capture copies the value because C++17 does not let a lambda capture a structured
    // binding by its name.
    host->onMessageBox = [box = box](const fake::ShownBox&) { return box; };
    EXPECT_EQ(Call("qz.ask('Replace all?')"), Results{answer}) << box;
  }
  // These look at the last of the three boxes, which was asked for without a second argument: the
  // caption falls back to "Lua" and the main window is the owner.
  EXPECT_EQ(host->boxes.back().caption, "Lua");
  EXPECT_EQ(host->boxes.back().style, 0x23u);
  EXPECT_EQ(host->boxes.back().owner, host->main);
  Call("qz.ask('Sure?', 'Replace')");
  EXPECT_EQ(host->boxes.back().caption, "Replace");
}

TEST_F(QzDialogs, InputGivesTheTextTypedOrNil) {
  // Keys are queued before the call, since Call comes back only once the dialog has closed. The
  // typed 42 takes the place of the default 12 instead of joining it.
  host->TypeText("42");
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(Call("qz.input('Line?', '12', 'Go to')"), Results{"'42'"});
  EXPECT_EQ(host->dialog->caption, "Go to");
  // inputFor is the number of the dialog that gets the queued keys, counted from 1, so it goes up
  // before each further dialog of a test. Return alone accepts the default as it stands.
  host->inputFor = 2;
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(Call("qz.input('Line?', '12')"), Results{"'12'"});
  EXPECT_EQ(host->dialog->caption, "Lua");
  host->inputFor = 3;
  host->PressKey(fake::kVkEscape);
  EXPECT_EQ(Call("qz.input('Line?')"), Results{"nil"});
}

TEST_F(QzDialogs, ChooseGivesTheIndexAndTheItemOrNil) {
  // The list opens on its first item, so one Down and Return give item 2. The index counts from 1,
  // as Lua's tables do, and so does the third argument, which picks the item chosen at the start.
  host->PressKey(fake::kVkDown);
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(Call("qz.choose('Pick', {'a', 'b', 'c'})"), (Results{"2", "'b'"}));
  host->inputFor = 2;
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(Call("qz.choose('Pick', {'a', 'b', 'c'}, 3)"), (Results{"3", "'c'"}));
  host->inputFor = 3;
  host->PressKey(fake::kVkReturn);
  EXPECT_EQ(Call("qz.choose('Pick', {'a', 'b', 'c'}, 99)"), (Results{"3", "'c'"}));  // as far as it goes
  host->inputFor = 4;
  host->PressKey(fake::kVkEscape);
  // A cancelled choice gives one nil, not a nil for the index and another for the item.
  EXPECT_EQ(Call("qz.choose('Pick', {'a', 'b', 'c'})"), Results{"nil"});
  EXPECT_EQ(host->dialogsMade, 4);
  EXPECT_EQ(Call("qz.choose('Pick', {})"), Results{"nil"});
  EXPECT_EQ(host->dialogsMade, 4);  // nothing to choose from: no window
}

TEST_F(QzDialogs, ShowGivesNothing) {
  host->PressKey(fake::kVkReturn);
  // The empty Results means no value at all, not a nil. The script's \n reaches the report box as
  // \r\n, the line break that a Windows edit control shows.
  EXPECT_EQ(Call("qz.show('words: 3\\nlines: 1')"), Results{});
  EXPECT_EQ(host->dialog->texts[kReportBoxId], "words: 3\r\nlines: 1");
  EXPECT_EQ(host->dialog->caption, "Lua");
}

TEST_F(QzDialogs, AZeroByteEndsEachText) {
  host->onMessageBox = [](const fake::ShownBox&) { return sys::kIdYes; };
  // A Lua string may hold zero bytes, but a window's text is a C string and stops at the first
  // one.
  Call("qz.ask('one\\0two', 'cap\\0tion')");
  EXPECT_EQ(host->boxes.back().text, "one");
  EXPECT_EQ(host->boxes.back().caption, "cap");
  // The message box above does not count as a dialog, so the report is still number 1 and gets
  // this key.
  host->PressKey(fake::kVkReturn);
  Call("qz.show('three\\0four')");
  EXPECT_EQ(host->dialog->texts[kReportBoxId], "three");
}

TEST_F(QzDialogs, WrongArgumentsAreBadArguments) {
  // Numbers are refused where a string is due, even though Lua's own string functions would
  // convert them; the items of a choice are held to the same rule, and the message counts them
  // from 1.
  const std::pair<const char*, const char*> rows[] = {
      {"qz.ask()", "bad argument #1 to 'ask' (string expected, got no value)"},
      {"qz.ask(12)", "bad argument #1 to 'ask' (string expected, got number)"},
      {"qz.ask('x', {})", "bad argument #2 to 'ask' (string expected, got table)"},
      {"qz.input(nil)", "bad argument #1 to 'input' (string expected, got nil)"},
      {"qz.input('x', 12)", "bad argument #2 to 'input' (string expected, got number)"},
      {"qz.input('x', 'y', true)", "bad argument #3 to 'input' (string expected, got boolean)"},
      {"qz.choose('x')", "bad argument #2 to 'choose' (table expected, got no value)"},
      {"qz.choose('x', {'a', 2})", "bad argument #2 to 'choose' (item 2 is a number, not a string)"},
      {"qz.choose('x', {'a', {}})", "bad argument #2 to 'choose' (item 2 is a table, not a string)"},
      {"qz.choose('x', {'a'}, 'first')", "bad argument #3 to 'choose' (number expected, got string)"},
      {"qz.show()", "bad argument #1 to 'show' (string expected, got no value)"},
      {"qz.show('x', 1)", "bad argument #2 to 'show' (string expected, got number)"},
      {"qz.activate('first')", "bad argument #1 to 'activate' (number expected, got string)"},
  };
  for (const auto& [chunk, error] : rows) EXPECT_EQ(Error(chunk), std::string("test:1: ") + error) << chunk;
  // The arguments are checked before a window is made, also where the first ones are good and only
  // a later one is wrong.
  EXPECT_EQ(host->dialogsMade, 0);
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(QzDialogs, AWindowThatCannotBeMadeGivesNilAndADebugLine) {
  host->failCreateDialog = true;
  // Zero is what MessageBox returns when it fails, and qz.ask then gives nil, just as for Cancel.
  host->onMessageBox = [](const fake::ShownBox&) { return 0; };
  // Four calls give three values: Lua cuts a call that is not the last in a list to one value,
  // while the last, qz.show, keeps its own count, which is none. The debug lines follow in the
  // same left to right order.
  EXPECT_EQ(Call("qz.ask('x'), qz.input('x'), qz.choose('x', {'a'}), qz.show('x')"),
            (Results{"nil", "nil", "nil"}));
  EXPECT_EQ(host->debugOutput, (std::vector<std::string>{
                                   "QZLua: qz.ask: no window could be made for it\n",
                                   "QZLua: qz.input: no window could be made for it\n",
                                   "QZLua: qz.choose: no window could be made for it\n",
                                   "QZLua: qz.show: no window could be made for it\n"}));
}

TEST_F(QzDialogs, WithoutAMainWindowTheyHaveNoOwner) {
  host->RemoveWindow(host->main);
  host->onMessageBox = [](const fake::ShownBox&) { return sys::kIdYes; };
  Call("qz.ask('x')");
  EXPECT_EQ(host->boxes.back().owner, 0u);
  host->PressKey(fake::kVkReturn);
  Call("qz.input('x')");
  EXPECT_EQ(host->dialog->owner, 0u);
  // An owner is disabled while its dialog is open; without one there is no window to disable or
  // enable again.
  EXPECT_TRUE(host->enableCalls.empty());
}

// The clock moves 60 s while a window is open: the guard asks nothing, for a second of it at
// most counts.
TEST_F(QzDialogs, TheGuardCountsAtMostASecondOfAWindowOpen) {
  RunawayGuard guard(lua, "Lua script interface");
  // The clock jumps only for the script's own box, captioned "Lua"; the guard's question would
  // carry the guard's title. Yes to that question would stop the script, so a guard that counted
  // the whole minute would show up as a second box and in Stopped.
  host->onMessageBox = [this](const fake::ShownBox& box) {
    if (box.caption == "Lua") host->tickCount += 60000;
    return sys::kIdYes;
  };
  // The loop after the box keeps the script running, so that the guard has a chance to look at the
  // clock once the window has closed.
  EXPECT_EQ(Error("qz.ask('x') for i = 1, 10000 do end"), "");
  EXPECT_EQ(host->boxes.size(), 1u);  // the question never came
  EXPECT_FALSE(guard.Stopped());
}

// --- the documents --------------------------------------------------------

class QzDocuments : public QzDialogs {
 protected:
  // A document added becomes the active one, so the tests start with third, second, document as
  // the order that qz.documents gives and qz.activate counts in.
  QzDocuments() {
    host->windowTexts[document] = "C:\\work\\first.txt";
    second = host->AddDocument("second's text", "C:\\work\\second.c");
    third = host->AddDocument("", "Untitled 3");
  }
  fake::Window second, third;
};

TEST_F(QzDocuments, TitleIsTheActiveDocumentWindowsText) {
  EXPECT_EQ(Call("qz.title()"), Results{"'Untitled 3'"});
  host->activeChild = 0;
  EXPECT_EQ(Call("qz.title()"), Results{"nil"});
}

TEST_F(QzDocuments, DocumentsAreInTheMdiClientsOrderTheActiveFirst) {
  EXPECT_EQ(Call("unpack(qz.documents())"),
            (Results{"'Untitled 3'", "'C:\\work\\second.c'", "'C:\\work\\first.txt'"}));
  host->owners[second] = third;  // a minimised document's icon title has an owner
  EXPECT_EQ(Call("#qz.documents()"), Results{"2"});
}

TEST_F(QzDocuments, ActivateSendsMdiActivateAndTheFunctionsFollow) {
  EXPECT_EQ(Call("qz.activate(3)"), Results{"true"});
  // Number 3 is the fixture's own document. hostContext.hwndEdit must move with it, because the
  // functions beside qz, such as QZ_GetEditLine below, have to read from the same editor as
  // qz.line.
  EXPECT_EQ(host->activeChild, document);
  EXPECT_EQ(hostContext.hwndEdit, host->EditorWindowOf(document));
  EXPECT_EQ(host->CallsTo(host->mdiClient).back().message, sys::kWmMdiActivate);
  EXPECT_EQ(Call("qz.title(), qz.line(0), QZ_GetEditLine(1)"),
            (Results{"'C:\\work\\first.txt'", "'line 0'", "'line 1'"}));
  // The one activated is first now; activating the last of n, n times, visits each once.
  EXPECT_EQ(Call("qz.documents()[1]"), Results{"'C:\\work\\first.txt'"});
  // The order starts as first, third, second. Activating number 3 brings second to the front,
  // leaving second, first, third; the next call then reaches third and the last one first.
  EXPECT_EQ(Call("qz.activate(3), qz.title(), qz.activate(3), qz.title(), qz.activate(3), qz.title()"),
            (Results{"true", "'C:\\work\\second.c'", "true", "'Untitled 3'", "true", "'C:\\work\\first.txt'"}));
}

TEST_F(QzDocuments, ActivateOfADocumentThatIsNotThereIsFalse) {
  // With three documents, 4 is just past the end. 1e10 does not fit an int and 0/0 is not a
  // number; a value of the right type that names no document gives false, not an error, and leaves
  // the active one alone.
  for (const char* n : {"0", "4", "-1", "1e10", "0/0"}) {
    EXPECT_EQ(Call(std::string("qz.activate(") + n + ")"), Results{"false"}) << n;
  }
  EXPECT_EQ(host->activeChild, third);
}

// QZ_ExeCmd goes to the run's editor, which follows qz.activate.
TEST_F(QzDocuments, AnUndoStepInEachDocument) {
  InstallConstantTables(lua);
  // Number 2 is second at the start; once it is in front the order is second, third, document, so
  // number 3 is the fixture's document. Y goes in at 0:0 after X and so stands before it.
  EXPECT_EQ(Error("qz.activate(2) qz.undoable(function() qz.replace('X', 0, 0, 0, 0) qz.replace('Y', 0, 0, 0, 0) end)"
                  " qz.activate(3) qz.undoable(function() qz.replace('Z', 0, 0, 0, 1) end)"),
            "");
  EXPECT_EQ(host->EditorOf(second).buffer.Line(0), "YXsecond's text");
  EXPECT_EQ(buffer().Line(0), "Zine 0");
  // One undo takes back both X and Y, and the other document keeps its Z: the steps are kept apart
  // by editor. Number 2 is second here, and the fixture's document in the next undo, since each
  // activation reorders the list.
  EXPECT_EQ(Error("qz.activate(2) QZ_ExeCmd(_QZC.UNDO)"), "");
  EXPECT_EQ(host->EditorOf(second).buffer.Line(0), "second's text");
  EXPECT_EQ(buffer().Line(0), "Zine 0");
  EXPECT_EQ(Error("qz.activate(2) QZ_ExeCmd(_QZC.UNDO)"), "");
  EXPECT_EQ(buffer().Line(0), "line 0");
}

}  // namespace
}  // namespace qz
