// The editor library qz, called from Lua against the fake host's editors, which are the
// stand-in host's text model.
#include "script/libraries/qz_library.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "host/messages.h"
#include "lualib.h"
#include "plugin/plugin_info.h"
#include "script/engine/runaway_guard.h"
#include "script/functions/constants.h"
#include "script/libraries/sendable_messages.h"
#include "tests/unit/script_fixture.h"

namespace qz {
namespace {

using test::kEightLines;
using test::Results;
using Messages = std::vector<unsigned>;

// The eight lines, the caret at 7:3 and the anchor at 5:1; qz and the base library open beside
// the nine functions, and the constant tables.
class QzLibrary : public test::QzDocumentTest {
 protected:
  // The constant tables let the scripts name messages as _QZM.GETSEL. The caret is set apart from
  // the anchor, and after it, so that a test can tell which of the two a function used.
  QzLibrary() {
    InstallConstantTables(lua);
    buffer().SetSelection({7, 3}, {5, 1});
  }

  // Gives "caret-anchor" with the caret first, whichever comes first in the text: "1:2-3:4" is a
  // selection whose caret stands at its start.
  std::string Selection() {
    qzhost::Position c = buffer().caret(), a = buffer().anchor();
    return std::to_string(c.line) + ":" + std::to_string(c.column) + "-" + std::to_string(a.line) +
           ":" + std::to_string(a.column);
  }
};

// The defaults stand for an unchanged text and selection, so a row that leaves them out also
// checks that its call alters neither.
struct Case {
  const char* call;
  Results results;
  Messages messages;  // to the MDI client and the editor, in order
  const char* textAfter = kEightLines;
  const char* selectionAfter = "7:3-5:1";
};

// Stands before each editor message in the rows, because the active document is asked for anew
// each time instead of being kept from one message to the next.
constexpr unsigned A = MDIGETACTIVE;

// Lines and columns count from 0. Ends given in the wrong order are swapped for qz.text, while
// qz.select keeps them, as its first pair is the caret. A position outside the text moves to the
// nearest one inside: line -9, column 3 means 0:0, so the column is dropped and 'line' comes back
// whole.
TEST_F(QzLibrary, EachFunctionSendsItsMessagesAndGivesTheEditorsAnswer) {
  const Case cases[] = {
      {"qz.selection()", {"7", "3", "5", "1"}, {A, GETSEL}},
      {"qz.select(1, 2, 3, 4)", {}, {A, SETSEL}, kEightLines, "1:2-3:4"},
      {"qz.select(3, 4, 1, 2)", {}, {A, SETSEL}, kEightLines, "3:4-1:2"},  // the caret at the start
      {"qz.select(0, 0, 99, 99)", {}, {A, SETSEL}, kEightLines, "0:0-7:6"},
      {"qz.setcaret(2, 5)", {}, {A, SETSEL}, kEightLines, "2:5-2:5"},
      {"qz.linecount()", {"8"}, {A, GETLINECOUNT}},
      {"qz.line(3)", {"'line 3'"}, {A, GETLINE}},
      {"qz.line(8)", {"''"}, {A, GETLINE}},
      {"qz.line(2.5)", {"'line 2'"}, {A, GETLINE}},  // nearest even, as the nine functions
      {"qz.text(1, 2, 3, 4)", {"'ne 1\r\nline 2\r\nline'"}, {A, GETLINECOUNT, A, GETLINE, A, GETLINE, A, GETLINE}},
      {"qz.text(3, 4, 1, 2)", {"'ne 1\r\nline 2\r\nline'"}, {A, GETLINECOUNT, A, GETLINE, A, GETLINE, A, GETLINE}},
      {"qz.text(2, 1, 2, 3)", {"'in'"}, {A, GETLINECOUNT, A, GETLINE}},
      {"qz.text(2, 3, 2, 3)", {"''"}, {A, GETLINECOUNT, A, GETLINE}},
      {"qz.text(6, 4, 2147483647, 0)", {"' 6\r\nline 7'"}, {A, GETLINECOUNT, A, GETLINE, A, GETLINE}},
      {"qz.text(-9, 3, 0, 4)", {"'line'"}, {A, GETLINECOUNT, A, GETLINE}},
      {"qz.text(0, -9, 0, 99)", {"'line 0'"}, {A, GETLINECOUNT, A, GETLINE}},
      {"qz.text(8, 0, 9, 0)", {"''"}, {A, GETLINECOUNT}},
      {"#qz.text()", {"62"}, {A, GETLINECOUNT, A, GETLINE, A, GETLINE, A, GETLINE, A, GETLINE,
                             A, GETLINE, A, GETLINE, A, GETLINE, A, GETLINE}},
      {"qz.selected()", {"'ine 5\r\nline 6\r\nlin'"}, {A, GETSEL, A, GETLINECOUNT, A, GETLINE, A, GETLINE, A, GETLINE}},
      {"qz.replace('X\\r\\nY', 1, 2, 3, 4)", {"1"}, {A, REPLACETEXT},
       "line 0\r\nliX\r\nY 3\r\nline 4\r\nline 5\r\nline 6\r\nline 7", "2:1-2:1"},
      {"qz.replace('', 0, 0, 2147483647, 2147483647)", {"1"}, {A, REPLACETEXT}, "", "0:0-0:0"},
      {"qz.replace('x', 9, 0, 9, 0)", {"0"}, {A, REPLACETEXT}},  // no such line
      {"qz.replaceselection('Q')", {"1"}, {A, GETSEL, A, REPLACETEXT},
       "line 0\r\nline 1\r\nline 2\r\nline 3\r\nline 4\r\nlQe 7", "5:2-5:2"},
      {"qz.insert('<>')", {"1"}, {A, GETSEL, A, REPLACETEXT},
       "line 0\r\nline 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\nline 6\r\nlin<>e 7", "7:5-7:5"},
      {"qz.send(_QZM.GETLINELENGTH, 4, 0)", {"6"}, {A, GETLINELENGTH}},
      {"qz.send(_QZM.GETLINELENGTH, 99)", {"-1"}, {A, GETLINELENGTH}},
      {"qz.send(_QZM.GETLINECOUNT)", {"8"}, {A, GETLINECOUNT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Rows may change the text and the selection, so both are set again, the text first because
    // the selection's positions refer to it. The calls are cleared last, so that only the row's
    // own messages are compared.
    buffer().SetText(kEightLines);
    buffer().SetSelection({7, 3}, {5, 1});
    host->calls.clear();
    EXPECT_EQ(Call(c.call), c.results);
    EXPECT_EQ(host->MessagesSent(), c.messages);
    EXPECT_EQ(buffer().Text(), c.textAfter);
    EXPECT_EQ(Selection(), c.selectionAfter);
  }
}

TEST_F(QzLibrary, ALongLineReadsAsItsStartButAReplaceCoversTheWholeRange) {
  buffer().SetText("x\r\n" + std::string(20000, 'a') + "\r\ny");
  // A line is read up to 16383 bytes, a buffer of 16384 less its ending zero. The range over the
  // three lines gives 1 + 2 + 16383 + 2 + 1 = 16389, and from column 16000 there are 383 left.
  EXPECT_EQ(Call("#qz.line(1), #qz.text(0, 0, 2, 1), #qz.text(1, 16000, 1, 20000), #qz.text()"),
            (Results{"16383", "16389", "383", "16389"}));
  // Without a zero the full 16384 bytes count as the line. The length must stop there as well when
  // the host copies more, so the result never grows past the buffer's size.
  editor().longLines = qzhost::LongLine::kFillNoZero;  // a host that leaves no zero
  EXPECT_EQ(Call("#qz.line(1)"), (Results{"16384"}));
  editor().longLines = qzhost::LongLine::kWhole;  // one that copies the whole line
  EXPECT_EQ(Call("#qz.line(1)"), (Results{"16384"}));
  // A replace sends positions, not the text read, so the limit on reading does not shorten it:
  // column 20000 is the line's true end and the whole line goes.
  EXPECT_EQ(Call("qz.replace('z', 0, 1, 1, 20000)"), (Results{"1"}));
  EXPECT_EQ(buffer().Text(), "xz\r\ny");
}

TEST_F(QzLibrary, SetselCarriesTheRangeAndAsksTheEditorToScroll) {
  Call("qz.select(1, 2, 3, 4)");
  // The test stops here if the count is wrong, since the next lines index the list: calls[0] asks
  // for the active document and calls[1] is the SETSEL.
  ASSERT_EQ(host->calls.size(), 2u);
  EXPECT_EQ(host->calls[1].window, host->EditorWindowOf(document));
  EXPECT_EQ(host->calls[1].wParam, 1u);
}

TEST_F(QzLibrary, LinesIteratesFromFirstToLastAndNeverPastTheText) {
  // The first and last line are both included and are cut to the lines there are; a first line
  // after the last, or past the text, gives no round at all instead of an error.
  const struct {
    const char* args;
    const char* lines;
  } cases[] = {
      {"", "0=line 0;1=line 1;2=line 2;3=line 3;4=line 4;5=line 5;6=line 6;7=line 7;"},
      {"6", "6=line 6;7=line 7;"},
      {"2, 3", "2=line 2;3=line 3;"},
      {"-3, 1", "0=line 0;1=line 1;"},
      {"5, 2147483647", "5=line 5;6=line 6;7=line 7;"},
      {"4, 3", ""},
      {"8", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // The loop is wrapped in a function called at once because Call takes an expression. It joins
    // each round as "number=text;", so a wrong order or a round too many shows up as well.
    std::string loop = std::string("(function() local r = '' for n, s in qz.lines(") + c.args +
                       ") do r = r .. n .. '=' .. s .. ';' end return r end)()";
    EXPECT_EQ(Call(loop), (Results{std::string("'") + c.lines + "'"}));
  }
  // The line count is asked for once, before the first round, and then one GETLINE goes out for
  // each line of the range; lines outside it are not read.
  host->calls.clear();
  Call("(function() for n, s in qz.lines(1, 2) do end end)()");
  EXPECT_EQ(host->MessagesSent(), (Messages{A, GETLINECOUNT, A, GETLINE, A, GETLINE}));
}

// Positions of 2^31 and more lie past the end, as larger numbers than the text has do;
// qz.send's numbers are no positions and keep the processor's conversion.
TEST_F(QzLibrary, FarPositionsMeanTheEnd) {
  const struct {
    const char* call;
    Results results;
    const char* textAfter = kEightLines;
    const char* selectionAfter = "7:3-5:1";
  } cases[] = {
      {"qz.text(0, 0, 0, 2^31)", {"'line 0'"}},
      {"qz.text(7, 0, 2^32, 0)", {"'line 7'"}},
      {"qz.text(6, 2^40, 7, 1e300)", {"'\r\nline 7'"}},
      {"qz.text(-2^40, 0, 0, 4)", {"'line'"}},
      {"qz.line(2^31)", {"''"}},
      {"(function() local r = '' for n in qz.lines(6, 2^31) do r = r .. n end return r end)()", {"'67'"}},
      {"(function() for n in qz.lines(2^31) do return n end return 'none' end)()", {"'none'"}},
      {"qz.select(0, 0, 2^31, 2^31)", {}, kEightLines, "0:0-7:6"},
      {"qz.setcaret(2^31, 2^32)", {}, kEightLines, "7:6-7:6"},
      {"qz.replace('!', 7, 2^31, 2^31, 2^31)", {"1"},
       "line 0\r\nline 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\nline 6\r\nline 7!", "7:7-7:7"},
      {"select(2, pcall(qz.send, 2^31))", {"'bad argument #1 to '?' (message -2147483648 is not one that qz.send sends)'"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    buffer().SetText(kEightLines);
    buffer().SetSelection({7, 3}, {5, 1});
    EXPECT_EQ(Call(c.call), c.results);
    EXPECT_EQ(buffer().Text(), c.textAfter);
    EXPECT_EQ(Selection(), c.selectionAfter);
  }
}

TEST_F(QzLibrary, BadArgumentsRaiseLuasErrorsAndSendNothing) {
  // Strings and numbers are not converted into each other for these arguments. The positions of
  // qz.replace are needed in full, and so is the second of a pair once qz.text is given a first. A
  // message that qz.send does not pass on is reported as a bad argument with its number.
  const struct {
    const char* call;
    const char* error;
  } cases[] = {
      {"qz.replace(1, 'x')", "bad argument #1 to 'replace' (string expected, got number)"},
      {"qz.replace('x', 1, 2, 3)", "bad argument #5 to 'replace' (number expected, got no value)"},
      {"qz.replaceselection()", "bad argument #1 to 'replaceselection' (string expected, got no value)"},
      {"qz.insert({})", "bad argument #1 to 'insert' (string expected, got table)"},
      {"qz.line()", "bad argument #1 to 'line' (number expected, got no value)"},
      {"qz.line('two')", "bad argument #1 to 'line' (number expected, got string)"},
      {"qz.select(1, 2, 3)", "bad argument #4 to 'select' (number expected, got no value)"},
      {"qz.setcaret(1, nil)", "bad argument #2 to 'setcaret' (number expected, got nil)"},
      {"qz.text(1)", "bad argument #2 to 'text' (number expected, got no value)"},
      {"qz.lines('a')", "bad argument #1 to 'lines' (number expected, got string)"},
      {"qz.send()", "bad argument #1 to 'send' (number expected, got no value)"},
      {"qz.send(_QZM.GETSEL, 0, 0)", "bad argument #1 to 'send' (message 3444 is not one that qz.send sends)"},
      {"qz.send(_QZM.REPLACETEXT, 1, 2)", "bad argument #1 to 'send' (message 3364 is not one that qz.send sends)"},
      {"qz.send(_QZM.GETLINELENGTH, 'x')", "bad argument #2 to 'send' (number expected, got string)"},
      {"qz.undoable()", "bad argument #1 to 'undoable' (function expected, got no value)"},
      {"qz.undoable('f')", "bad argument #1 to 'undoable' (function expected, got string)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    host->calls.clear();
    EXPECT_EQ(Error(c.call), std::string("test:1: ") + c.error);
    // Not even the question for the active document goes out, so the arguments are checked before
    // the first message and a failed call leaves the editor as it was.
    EXPECT_EQ(host->MessagesSent(), Messages{});
    EXPECT_EQ(buffer().Text(), kEightLines);
  }
}

TEST_F(QzLibrary, WithoutADocumentSelectionIsNilAndTheRestGiveNothing) {
  // The document still exists but none is active, so the last check can show that nothing reached
  // it.
  host->activeChild = 0;
  // One nil stands in for the four numbers, so a script can test the first result.
  EXPECT_EQ(Call("qz.selection()"), (Results{"nil"}));
  EXPECT_EQ(Call("qz.selected(), qz.text(), qz.line(0), qz.linecount()"), (Results{"''", "''", "''", "0"}));
  EXPECT_EQ(Call("qz.replace('x', 0, 0, 0, 0), qz.replaceselection('x'), qz.insert('x')"), (Results{"0", "0", "0"}));
  // qz.select and qz.setcaret both give no value: the first appears as nil because Lua fills a
  // call in the middle of a list up to one value, the last adds nothing.
  EXPECT_EQ(Call("qz.send(_QZM.ISMODIFIED), qz.select(0, 0, 0, 0), qz.setcaret(0, 0)"), (Results{"0", "nil"}));
  EXPECT_EQ(Call("(function() for n in qz.lines() do return n end return 'none' end)()"), (Results{"'none'"}));
  // The function still runs and its results come back, though there is no editor to begin a step
  // in.
  EXPECT_EQ(Call("qz.undoable(function(a) return a end, 'ran')"), (Results{"'ran'"}));
  EXPECT_EQ(buffer().Text(), kEightLines);
}

TEST_F(QzLibrary, UndoableMakesOneStepAndGivesFsResults) {
  buffer().SetText("a\r\nb\r\nc");
  EXPECT_EQ(Call("qz.undoable(function(x, y) qz.replace('A', 0, 0, 0, 1) qz.replace('C', 2, 0, 2, 1) "
                 "qz.undoable(qz.insert, '!') return x + y, 'done' end, 1, 2)"),
            (Results{"3", "'done'"}));
  EXPECT_EQ(buffer().Text(), "A\r\nb\r\nC!");
  Messages sent = host->MessagesSent();
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ((Messages{sent[0], sent[1]}), (Messages{A, EXECUTECMD}));
  EXPECT_EQ(sent.back(), EXECUTECMD);
  EXPECT_EQ(editor().commands.front().first, BEGINUNDO);
  EXPECT_EQ(editor().commands.back().first, ENDUNDO);
  // One undo brings back the text from before all three changes and the second finds nothing left,
  // which shows that the nested call made no step of its own.
  EXPECT_TRUE(buffer().Undo());
  EXPECT_EQ(buffer().Text(), "a\r\nb\r\nc");
  EXPECT_FALSE(buffer().Undo());
}

TEST_F(QzLibrary, UndoableEndsItsStepWhenFFailsAndRaisesTheErrorUnchanged) {
  buffer().SetText("a\r\nb");
  // The changes made before the error stay in the text; only the step is ended, so that the user
  // can take them back with one undo. The message keeps its single position and gets no second
  // one.
  EXPECT_EQ(Error("qz.undoable(function() qz.replace('A', 0, 0, 0, 1) qz.replace('B', 1, 0, 1, 1) "
                  "error('boom') end)"),
            "test:1: boom");
  // The error value is a table here and must arrive as that table, not as a text made from it.
  EXPECT_EQ(Call("select(2, pcall(qz.undoable, error, {}))"), (Results{"table"}));
  EXPECT_EQ(editor().commands.back().first, ENDUNDO);
  EXPECT_EQ(buffer().Text(), "A\r\nB");
  EXPECT_TRUE(buffer().Undo());
  EXPECT_EQ(buffer().Text(), "a\r\nb");
  EXPECT_FALSE(buffer().Undo());
  // The two calls of qz.undoable above each send one BEGINUNDO and one ENDUNDO. Nothing changed
  // between the second pair, and the undo above still took back A and B at once, so an empty pair
  // leaves no step in the way.
  int begins = 0, ends = 0;
  for (const auto& [command, argument] : editor().commands) {
    begins += command == BEGINUNDO;
    ends += command == ENDUNDO;
  }
  EXPECT_EQ(begins, 2);
  EXPECT_EQ(ends, 2);
}

// A plain variable, since a function registered with Lua is a bare function pointer and cannot
// capture the test's document.
fake::Window switchTo = 0;
int SwitchDocument(lua_State*) {
  fake::host().activeChild = switchTo;
  return 0;
}

TEST_F(QzLibrary, UndoableEndsItsStepInTheEditorThatBeganIt) {
  switchTo = host->AddDocument("other");
  // Adding a document makes it the active one, so the first is put back before the script starts
  // in it.
  host->activeChild = document;
  RegisterFunction(lua, "switchDocument", SwitchDocument);
  Call("qz.undoable(function() qz.insert('x') switchDocument() qz.insert('y') end)");
  // Both commands belong to the first editor, although the other one was active when the function
  // ended. The y did go to the other: the editor is kept for the ENDUNDO only, while functions
  // called inside follow the active document.
  ASSERT_EQ(editor().commands.size(), 2u);
  EXPECT_EQ(editor().commands[0].first, BEGINUNDO);
  EXPECT_EQ(editor().commands[1].first, ENDUNDO);
  EXPECT_TRUE(host->EditorOf(switchTo).commands.empty());
  EXPECT_EQ(host->EditorOf(switchTo).buffer.Text(), "yother");
}

// A C++ exception in a host call inside f reaches Lua as its error, through the guard of
// the function that made the call, and ENDUNDO still goes out.
TEST_F(QzLibrary, UndoableEndsItsStepWhenAHostCallInsideThrows) {
  // Only REPLACETEXT throws, so the GETSEL before it and the ENDUNDO after it go through as usual.
  host->onSend = [](fake::Window, unsigned message) {
    if (message == REPLACETEXT) throw std::bad_alloc();
  };
  // std::bad_alloc becomes Lua's own text for a lack of memory, which pcall can catch like another
  // error.
  EXPECT_EQ(Call("select(2, pcall(qz.undoable, qz.insert, 'x'))"), (Results{"'not enough memory'"}));
  ASSERT_EQ(editor().commands.size(), 2u);
  EXPECT_EQ(editor().commands[1].first, ENDUNDO);
  EXPECT_EQ(buffer().Text(), kEightLines);
}

// The user's Yes to the runaway question unwinds through qz.undoable: ENDUNDO still goes out.
TEST_F(QzLibrary, UndoableEndsItsStepWhenTheUserStopsTheScript) {
  // The fake clock moves on by itself, so the endless loop reaches the guard's limit without a
  // real wait; the Yes below is the answer that stops the script.
  host->tickStep = 1000;
  host->onMessageBox = [](const fake::ShownBox&) { return sys::kIdYes; };
  RunawayGuard guard(lua, kPluginName);
  EXPECT_NE(Error("qz.undoable(function() qz.insert('x') while true do end end)"), "");
  EXPECT_TRUE(guard.Stopped());
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(editor().commands.back().first, ENDUNDO);
  // The x inserted before the stop is a closed step of its own, so one undo restores the text.
  EXPECT_TRUE(buffer().Undo());
  EXPECT_EQ(buffer().Text(), kEightLines);
}

// A finalizer that reads another line runs while Lua allocates a result: the line that the
// script asked for must already be its own copy by then.
TEST_F(QzLibrary, ALineReadIsTheScriptsOwnBeforeLuaCanRunAFinalizer) {
  EXPECT_EQ(Call(R"((function()
    collectgarbage("setpause", 1)
    collectgarbage("setstepmul", 100000)
    local wrong = 0
    for i = 1, 300 do
      local p = newproxy(true)
      getmetatable(p).__gc = function() qz.line(0) end
      p = nil
      if qz.line(5) ~= "line 5" then wrong = wrong + 1 end
      if qz.text(3, 0, 3, 6) ~= "line 3" then wrong = wrong + 1 end
      for n, s in qz.lines(7) do if s ~= "line 7" then wrong = wrong + 1 end end
    end
    return wrong
  end)())"),
            (Results{"0"}));
}

TEST(QzSendableMessages, AreExactlyNamedAsInQzm) {
  // Each message that qz.send passes on must be in the constants of kind "M" with the same name
  // and number, or a script's _QZM name would be refused or mean another message. The value there
  // is text, so it is converted first. _QZM holds more names than this list, GETSEL among them.
  for (std::size_t i = 0; i < kSendableMessageCount; ++i) {
    const NamedMessage& m = kSendableMessages[i];
    SCOPED_TRACE(m.name);
    bool found = false;
    for (const Constant& c : ConstantData)
      found = found || (std::string(c.kind) == "M" && c.name == std::string(m.name) &&
                        std::stoul(c.value) == m.number);
    EXPECT_TRUE(found);
  }
  // These messages carry an address, for which a plain number from a script would be taken, so
  // qz.send must refuse them; the library's own functions send them with memory of their own.
  for (unsigned address : {GETSEL, SETSEL, GETLINE, REPLACETEXT, EXECUTECMD}) EXPECT_FALSE(IsSendableMessage(address));
}

}  // namespace
}  // namespace qz
