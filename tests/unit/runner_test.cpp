/*
 * Runs Lua scripts through ScriptRunner against a fake host and then reads from that host what the
 * run left behind: message boxes, debug output, editor commands, heap counts and the console's
 * dialog. A test first sets the fake's switches, such as the clock step, the box's answer or the
 * allocations left, because they steer the run from inside the call. The script itself is written
 * to a scratch folder just before. Boxes pile up on the host, so a loop that counts them clears
 * them before each run. The last group, for the console, reads the dialog the fake recorded.
 */
#include "plugin/runner.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "dialogs/script_dialogs.h"
#include "lauxlib.h"
#include "script/engine/traceback.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/scratch_folder.h"

namespace qz {
namespace {

// Codes 1 to 5 have a text of their own and every other row falls back to "Lua error N", be it
// just past that range (6, 7), far from it or negative. INT32_MIN is there because its sign cannot
// be flipped within an int, which a hand-made number formatter could trip on. Only code 2 puts the
// path in its text.
TEST(ScriptErrorText, OneTextPerCode) {
  const std::string path = "C:\\Tools\\Editor\\plugins\\QZLuaScripts\\gone.lua";
  struct {
    int code;
    std::string text;
  } cases[] = {
      {1, "Lua runtime error!"},
      {2, "Unable to execute script:\rC:\\Tools\\Editor\\plugins\\QZLuaScripts\\gone.lua!"},
      {3, "Lua syntax error!"},
      {4, "Lua out of memory!"},
      {5, "Lua internal error!"},
      {7, "Lua error 7"},
      {-1, "Lua error -1"},
      {6, "Lua error 6"},
      {100, "Lua error 100"},
      {INT32_MIN, "Lua error -2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ScriptErrorText(c.code, path), c.text);
  }
  // An empty path is not a special case: the exclamation mark simply follows the line break.
  EXPECT_EQ(ScriptErrorText(2, ""), "Unable to execute script:\r!");
}

// Runs scripts written to a scratch folder, against the fake host.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  std::string Script(const std::string& name, const std::string& source) { return folder_.Write(name, source); }

  // GoogleTest builds a new fixture for each test, so the host and the folder start fresh each
  // time. Members are destroyed in reverse order, the folder before the host.
  fake::HostGuard host;
  test::ScratchFolder folder_;
};

TEST_F(ScriptRunnerTest, AGoodScriptShowsNoBox) {
  // The sum raises an error if the table or its PASTE field is nil, so a silent run also shows
  // that the constants were in place.
  ScriptRunner(Script("good.lua", "local x = _QZC.PASTE + 1"));
  EXPECT_TRUE(host->boxes.empty());
  EXPECT_TRUE(host->debugOutput.empty());
}

TEST_F(ScriptRunnerTest, AFailedRunShowsItsWarning) {
  struct {
    const char* name;
    const char* source;
    const char* text;
  } cases[] = {
      {"syntax.lua", "x = = 1", "Lua syntax error!\n\nsyntax.lua:1: unexpected symbol near '='"},
      {"runtime.lua", "#!qzlua base\nerror('stop')", "Lua runtime error!\n\nruntime.lua:2: stop"},
      {"nolibrary.lua", "print('hello')",
       "Lua runtime error!\n\nnolibrary.lua:1: attempt to call global 'print' (a nil value)\n"
       "This function opens with `#!qzlua base`, or `#!qzlua all`."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host->boxes.clear();
    ScriptRunner(Script(c.name, c.source));
    // An ASSERT and not an EXPECT, since the next line indexes the box.
    ASSERT_EQ(host->boxes.size(), 1u);
    const fake::ShownBox& box = host->boxes[0];
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, "Lua script interface");
    EXPECT_EQ(box.style, 0x30u);
    EXPECT_EQ(box.owner, host->main);
  }
}

TEST_F(ScriptRunnerTest, AMissingFileNamesItsPath) {
  // PathOf only builds the path and writes nothing, so the file does not exist. The heading then
  // carries the full path and the detail below it the bare name.
  std::string path = folder_.PathOf("gone.lua");
  ScriptRunner(path);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text,
            "Unable to execute script:\r" + path + "!\n\ncannot open gone.lua");
}

// A handler that fails as soon as it runs.
int FailingHandler(lua_State* L) { return luaL_error(L, "the handler failed"); }

// Fills in each "{path}", which is 6 characters long. The search starts again from the front after
// every replacement, so the path must not contain "{path}" itself or the loop would not end.
std::string WithPath(std::string text, const std::string& path) {
  for (std::size_t at; (at = text.find("{path}")) != std::string::npos;) text.replace(at, 6, path);
  return text;
}

// A file Lua cannot load, whatever status it gives: too many constants is a run error of its parser.
std::string ManyConstants() {
  std::string source;
  // The counter gives every line a number of its own. Equal constants share one slot in Lua's
  // table, so a repeated number would never fill it.
  for (int i = 0; i < 300000; ++i) source += "x = " + std::to_string(i) + "\n";
  return source;
}

// Each line of the message and of its traceback must arrive as a separate debug string, with
// "QZLua: " in front and a line break behind. Whole vectors are compared, so a missing, extra or
// reordered line fails the row.
TEST_F(ScriptRunnerTest, EveryFailureWritesLuasMessageWithThePathAndLine) {
  // Kept in a local because its row stores only the c_str() pointer, which must stay valid until
  // the loop is done.
  const std::string manyConstants = ManyConstants();
  const std::string longName = std::string(60, 'n') + ".lua";  // Lua's messages would cut its path
  struct {
    std::string name;
    const char* source;  // null: no such file
    lua_CFunction handler;
    std::string box;
    std::vector<std::string> lines;
  } cases[] = {
      {"syntax.lua", "local x = 1\nx = = 1", GatherTraceback, "Lua syntax error!",
       {"{path}:2: unexpected symbol near '='"}},
      {"run.lua", "local function shout(text)\n  return upper(text) .. '!'\nend\nshout('hi')\n",
       GatherTraceback, "Lua runtime error!",
       {"{path}:2: attempt to call global 'upper' (a nil value)", "stack traceback:",
        "\t{path}:2: in function 'shout'", "\t{path}:4: in main chunk"}},
      {"long-" + longName, "x = = 1", GatherTraceback, "Lua syntax error!",
       {"{path}:1: unexpected symbol near '='"}},
      {longName, "x = nil + 1", GatherTraceback, "Lua runtime error!",
       {"{path}:1: attempt to perform arithmetic on a nil value", "stack traceback:",
        "\t{path}:1: in main chunk"}},
      {"greedy.lua", "local s = 'x' while true do s = s .. s end", GatherTraceback,
       "Lua out of memory!", {"{path}: not enough memory"}},
      {"constants.lua", manyConstants.c_str(), GatherTraceback, "Lua syntax error!",
       {"{path}: constant table overflow"}},
      {"gone.lua", nullptr, GatherTraceback, "Unable to execute script:\r{path}!",
       {"cannot open {path}"}},
      {"library.lua", "#!qzlua base strings\n", GatherTraceback, "Lua syntax error!",
       {"{path}:1: unknown library 'strings' on the #!qzlua line (known: base string table math package os io debug qz console all)"}},
      {"library_error.lua",
       "#!qzlua base\nlocal function check(ok)\n  assert(ok, 'not ok')\nend\ncheck(false)\n",
       GatherTraceback, "Lua runtime error!",
       {"{path}:3: not ok", "stack traceback:", "\t[C]: in function 'assert'",
        "\t{path}:3: in function 'check'", "\t{path}:5: in main chunk"}},
      {"handler.lua", "x = nil + 1", FailingHandler, "Lua internal error!",
       {"{path}: error in error handling"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host->boxes.clear();
    host->debugOutput.clear();
    std::string path = c.source ? Script(c.name, c.source) : folder_.PathOf(c.name);
    // The second argument is the handler that runs when the script fails; the other tests leave it
    // out and get the default.
    ScriptRunner(path, c.handler);
    std::vector<std::string> expected;
    for (const std::string& line : c.lines)
      expected.push_back("QZLua: " + WithPath(line, path) + "\n");
    EXPECT_EQ(host->debugOutput, expected);
    ASSERT_EQ(host->boxes.size(), 1u);
    const std::string& text = host->boxes[0].text;
    // Compares the heading alone, up to the first blank line. A box without details has no blank
    // line: find then gives npos and substr returns the whole text.
    EXPECT_EQ(text.substr(0, text.find("\n\n")), WithPath(c.box, path));
  }
}

// The script does the checking and reports by failing. It does not matter whether `error` itself
// is open here, since calling a nil value stops the run with a box just as well.
TEST_F(ScriptRunnerTest, ScriptsSeeTheTablesAndFunctionsButNoStandardLibrary) {
  ScriptRunner(Script("names.lua", R"(
    if print or string or table or math or io or os or pairs or require or type
       or tostring or loadstring or dofile or coroutine or debug or _G then
      error("a standard library is open")
    end
    if _QZC.PASTE ~= 140 or _QZP.UNLOADPLUGIN ~= 2524 or _QZM.GETSEL ~= 3444 then
      error("constants")
    end
    if not (QZ_SendMex and QZ_ExeCmd and QZ_Type and QZ_SetEditLine and QZ_GetEditLine and
            QZ_GetCursorPos and QZ_SetClipboard and QZ_GetClipboard and QZ_MsgBox) then
      error("functions")
    end
  )"));
  // The streamed text is evaluated only when the expectation fails, so boxes[0] is not read while
  // the list is empty.
  EXPECT_TRUE(host->boxes.empty()) << host->boxes[0].text;
}

// The first script leaves a global behind, overwrites a constant and drops a table and a function;
// the second looks for all four. The boxes are not cleared in between, so the one check at the end
// also proves that the first script could make those changes without an error.
TEST_F(ScriptRunnerTest, EveryRunStartsFromAFreshState) {
  ScriptRunner(Script("leave.lua", "leftover = 1; _QZC.PASTE = 0; _QZM = nil; QZ_Type = nil"));
  ScriptRunner(Script("check.lua", R"(
    if leftover ~= nil then error("a global survived") end
    if _QZC.PASTE ~= 140 or _QZM.PASTE ~= 4414 or not QZ_Type then error("tables not restored") end
  )"));
  EXPECT_TRUE(host->boxes.empty());
}

TEST_F(ScriptRunnerTest, AScriptStoppedByTheUserEndsWithNoFurtherBox) {
  host->tickStep = 1000;  // a second passes at every look at the clock
  host->onMessageBox = [](const fake::ShownBox&) { return sys::kIdYes; };
  std::string path = Script("endless.lua", "local n = 0\nwhile true do\n  n = n + 1\nend\n");
  ScriptRunner(path);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "The script is still running.\rStop it?");
  // The author learns where it was, as after a failure; the line is one of the loop's.
  ASSERT_EQ(host->debugOutput.size(), 1u);
  const std::string& line = host->debugOutput[0];
  const std::string head = "QZLua: " + path + ":";
  const std::string tail = ": stopped by the user (the script was still running)\n";
  // Guards the substr calls below: with a shorter line the unsigned subtractions would wrap round.
  ASSERT_GT(line.size(), head.size() + tail.size()) << line;
  EXPECT_EQ(line.substr(0, head.size()), head);
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
  std::string at = line.substr(head.size(), line.size() - head.size() - tail.size());
  EXPECT_TRUE(at == "2" || at == "3" || at == "4") << line;
  EXPECT_TRUE(host->heaps.empty());
  EXPECT_EQ(host->lastDestroyedHeap.blocksLeftAtDestroy, 0u);
}

// With Lua's base library the script has pcall, xpcall and coroutines of its own.
TEST_F(ScriptRunnerTest, TheStopOutlivesEveryProtectionOfLuasOwnLibrary) {
  const char* scripts[] = {
      "while true do pcall(function() while true do end end) end",
      "while true do xpcall(function() while true do end end,"
      "                     function() while true do end end) end",
      "while true do coroutine.wrap(function() pcall(function() while true do end end) end)() end",
      "local co = coroutine.create(function() while true do coroutine.yield() end end)\n"
      "while true do coroutine.resume(co) pcall(error) end",
  };
  host->tickStep = 1000;
  int questions = 0;
  host->onMessageBox = [&](const fake::ShownBox&) {
    ++questions;
    return sys::kIdYes;
  };
  for (const char* body : scripts) {
    SCOPED_TRACE(body);
    host->boxes.clear();
    questions = 0;
    ScriptRunner(Script("protected.lua", std::string("#!qzlua base\n") + body));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(host->boxes.size(), 1u);
  }
}

// Else the user's next edit joins the script's step, and one undo takes both back.
TEST_F(ScriptRunnerTest, UndoGroupsThatAScriptLeftOpenAreClosedWhenItsRunEnds) {
  struct {
    const char* source;
    int begins, ends;  // EXECUTECMD BEGINUNDO and ENDUNDO, the run's own included
  } cases[] = {
      {"QZ_ExeCmd(_QZC.BEGINUNDO) QZ_ExeCmd(_QZC.BEGINUNDO) QZ_ExeCmd(_QZC.ENDUNDO)", 2, 2},
      {"QZ_ExeCmd(_QZC.ENDUNDO) QZ_ExeCmd(_QZC.ENDUNDO) QZ_ExeCmd(_QZC.BEGINUNDO)", 1, 3},
      {"QZ_ExeCmd(_QZC.BEGINUNDO) QZ_ExeCmd(_QZC.BEGINUNDO) local failed = nil + 1", 2, 2},
      {"QZ_ExeCmd(_QZC.BEGINUNDO) while true do end", 1, 1},  // stopped by the user
      {"#!qzlua base\nlocal p = newproxy(true)\n"
       "getmetatable(p).__gc = function() QZ_ExeCmd(_QZC.BEGINUNDO) end\nshared = p", 1, 1},
  };
  host->tickStep = 1000;
  host->onMessageBox = [](const fake::ShownBox&) { return sys::kIdYes; };
  fake::Editor& editor = host->EditorOf(host->AddDocument("text"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    editor.commands.clear();
    ScriptRunner(Script("undo.lua", c.source));
    int begins = 0, ends = 0;
    for (const auto& [command, argument] : editor.commands) {
      begins += command == 225;
      ends += command == 226;
    }
    EXPECT_EQ(begins, c.begins);
    EXPECT_EQ(ends, c.ends);
    ASSERT_FALSE(editor.commands.empty());
    EXPECT_EQ(editor.commands.back().first, 226u);
  }
}

// qz.activate moves the run's editor, here from the first document's to the active one's: each
// editor gets the ENDUNDOs of its own groups.
TEST_F(ScriptRunnerTest, UndoGroupsLeftOpenInTwoDocumentsAreClosedInEach) {
  fake::Editor& first = host->EditorOf(host->AddDocument("one"));
  fake::Editor& second = host->EditorOf(host->AddDocument("two"));
  ScriptRunner(Script("two.lua", "#!qzlua qz\nQZ_ExeCmd(_QZC.BEGINUNDO) qz.activate(1)\n"
                                 "QZ_ExeCmd(_QZC.BEGINUNDO) QZ_ExeCmd(_QZC.BEGINUNDO)"));
  EXPECT_TRUE(host->boxes.empty());
  for (fake::Editor* editor : {&first, &second}) {
    int open = 0;
    for (const auto& [command, argument] : editor->commands) open += command == 225 ? 1 : command == 226 ? -1 : 0;
    EXPECT_EQ(open, 0);
    ASSERT_FALSE(editor->commands.empty());
    EXPECT_EQ(editor->commands.back().first, 226u);
  }
}

// RunPlugin catches what escapes; the state must be closed on the way all the same.
TEST_F(ScriptRunnerTest, AnErrorBoxThatThrowsStillClosesTheState) {
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // does not convert to a callback that returns int.
  host->onMessageBox = [](const fake::ShownBox&) -> int { throw std::bad_alloc(); };
  EXPECT_THROW(ScriptRunner(Script("runtime.lua", "error('stop')")), std::bad_alloc);
  EXPECT_TRUE(host->heaps.empty());
  EXPECT_EQ(host->lastDestroyedHeap.blocksLeftAtDestroy, 0u);
}

// The string doubles until an allocation is refused. The peak must stay within 256 MiB, and must
// also pass 128 MiB, which shows that the script was not stopped long before the cap.
TEST_F(ScriptRunnerTest, AScriptPastTheMemoryCapEndsInTheMemoryBoxAndGivesItAllBack) {
  ScriptRunner(Script("greedy.lua", "local s = 'x' while true do s = s .. s end"));
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Lua out of memory!");
  EXPECT_TRUE(host->heaps.empty());
  EXPECT_EQ(host->lastDestroyedHeap.blocksLeftAtDestroy, 0u);
  EXPECT_LE(host->lastDestroyedHeap.peakBytes, std::size_t{256} << 20);
  EXPECT_GT(host->lastDestroyedHeap.peakBytes, std::size_t{128} << 20);
}

TEST_F(ScriptRunnerTest, AStateThatCannotBeMadeEndsInTheMemoryBox) {
  // With noHeap the heap itself cannot be created. Without it the heap comes into being, but its
  // very first allocation fails because none are left. Both must end in the same box, which has no
  // detail line.
  for (bool noHeap : {true, false}) {
    SCOPED_TRACE(noHeap ? "no heap" : "no block");
    host->boxes.clear();
    host->failHeapCreate = noHeap;
    host->heapAllocationsLeft = 0;
    ScriptRunner(Script("any.lua", "local x = 1"));
    ASSERT_EQ(host->boxes.size(), 1u);
    EXPECT_EQ(host->boxes[0].text, "Lua out of memory!");
    EXPECT_TRUE(host->heaps.empty());
  }
}

// Memory that runs out at every point of the set-up: the state, the tables, the
// functions, the file. Each ends in the memory box with every block given back.
TEST_F(ScriptRunnerTest, MemoryThatRunsOutAnywhereBeforeTheScriptEndsInTheMemoryBox) {
  std::string path = Script("small.lua", "local x = QZ_GetClipboard()");
  const long kPlenty = 1000000;
  host->heapAllocationsLeft = kPlenty;
  ScriptRunner(path);
  ASSERT_TRUE(host->boxes.empty());
  // A run with plenty to spend measures how many allocations the script takes: if 999,650 are left
  // of 1,000,000, it needed 350. The loop then allows 0, 1, 2 and so on up to one fewer than
  // needed, so each run has to fail at a different allocation.
  long needed = kPlenty - host->heapAllocationsLeft;
  // Keeps the loop below from passing with little or nothing to try.
  ASSERT_GT(needed, 100);
  for (long allowed = 0; allowed < needed; ++allowed) {
    SCOPED_TRACE(allowed);
    host->boxes.clear();
    host->heapAllocationsLeft = allowed;
    ScriptRunner(path);
    ASSERT_EQ(host->boxes.size(), 1u);
    EXPECT_EQ(host->boxes[0].text, "Lua out of memory!");
    EXPECT_EQ(host->lastDestroyedHeap.blocksLeftAtDestroy, 0u);
  }
  EXPECT_TRUE(host->heaps.empty());
}

// --- #!qzlua console ------------------------------------------------------

// The console's window as the fake made it: its caption and text; "" and "" when none came.
struct ConsoleWindow {
  std::string caption, text;
};

class ConsoleTest : public ScriptRunnerTest {
 protected:
  // The dialog pointer is null when no window was made. Empty strings let a test that expects text
  // fail on the comparison and not on the pointer.
  ConsoleWindow Shown() {
    if (!host->dialog) return {};
    return {host->dialog->caption, host->dialog->texts[kReportBoxId]};
  }
};

// The window gets the output as one text with CR LF breaks, and the debug output gets it line by
// line. 'c' and 'd' come from two separate writes with no break between them, so they form one
// last line, "cd", which is sent even though nothing ends it.
TEST_F(ConsoleTest, PrintAndTheStandardOutputShowInAWindowWhenTheRunEnds) {
  ScriptRunner(Script("out.lua", "#!qzlua console io\nprint('a', 1)\nio.write('b\\n', 'c')\nio.stdout:write('d')"));
  EXPECT_TRUE(host->boxes.empty());
  EXPECT_EQ(host->dialogsMade, 1);
  EXPECT_EQ(Shown().caption, "Lua script output");
  EXPECT_EQ(Shown().text, "a\t1\r\nb\r\ncd");
  EXPECT_EQ(host->debugOutput,
            (std::vector<std::string>{"QZLua: a\t1\n", "QZLua: b\n", "QZLua: cd\n"}));  // as ever
  EXPECT_EQ(host->dialog->owner, host->main);
}

TEST_F(ConsoleTest, TheWindowComesAfterTheFailureBox) {
  // Starts at -1 so that a box that never came cannot pass for one shown before any dialog.
  int dialogsAtTheBox = -1;
  host->onMessageBox = [&](const fake::ShownBox&) {
    dialogsAtTheBox = host->dialogsMade;
    return sys::kIdOk;
  };
  ScriptRunner(Script("fails.lua", "#!qzlua console\nprint('before')\nerror('boom')"));
  EXPECT_EQ(dialogsAtTheBox, 0);
  EXPECT_EQ(host->boxes.at(0).caption, "Lua script interface");
  EXPECT_EQ(Shown().text, "before\r\n");
}

TEST_F(ConsoleTest, TheWindowComesAfterAStopOnYes) {
  host->tickStep = 1000;  // a second passes at every look at the clock
  int dialogsAtTheBox = -1;
  host->onMessageBox = [&](const fake::ShownBox&) {
    dialogsAtTheBox = host->dialogsMade;
    return sys::kIdYes;
  };
  ScriptRunner(Script("endless.lua", "#!qzlua console\nprint('working')\nwhile true do end"));
  EXPECT_EQ(dialogsAtTheBox, 0);
  EXPECT_EQ(host->boxes.at(0).text, "The script is still running.\rStop it?");
  EXPECT_EQ(host->dialogsMade, 1);
  EXPECT_EQ(Shown().text, "working\r\n");
}

// The host is shared by all the rows and dialogsMade is not reset, so one window from any script
// would fail its row and those after it. Writing an empty string does not count as output.
TEST_F(ConsoleTest, NoWindowWithoutTheWordOrWithoutOutput) {
  const char* scripts[] = {
      "#!qzlua base\nprint('x')",
      "#!qzlua all\nprint('x') io.write('y')",  // all opens every library but console
      "#!qzlua console\nlocal x = 1",
      "#!qzlua console io\nio.write('')",
  };
  for (const char* source : scripts) {
    SCOPED_TRACE(source);
    ScriptRunner(Script("quiet.lua", source));
    EXPECT_TRUE(host->boxes.empty()) << host->boxes[0].text;
    EXPECT_EQ(host->dialogsMade, 0);
  }
}

// The console's print turns nil and true into text although the script itself has no tostring, so
// it cannot depend on that global.
TEST_F(ConsoleTest, ConsoleAloneOpensPrintWithLuasOwnTexts) {
  ScriptRunner(Script("alone.lua", "#!qzlua console\nprint(nil, true, 12, 'x')\nif tostring then error('base') end"));
  EXPECT_TRUE(host->boxes.empty()) << host->boxes[0].text;
  EXPECT_EQ(Shown().text, "nil\ttrue\t12\tx\r\n");
}

// The finalizer prints while the state is being closed, so the window may be filled only after the
// close.
TEST_F(ConsoleTest, AFinalizersOutputAtTheStatesCloseShowsToo) {
  ScriptRunner(Script("bye.lua", "#!qzlua console base\n"
                                 "local p = newproxy(true) getmetatable(p).__gc = function() print('bye') end"));
  EXPECT_EQ(Shown().text, "bye\r\n");
}

// Each print writes 600,001 bytes with its line break, 1,800,003 in all. Less the 1,048,576 that
// are kept, 751,427 remain for the note. The kept part is the whole first line and 448,575 bytes
// of the second, so it holds just one line break to widen.
TEST_F(ConsoleTest, ItKeepsTheFirstMebibyteAndSaysHowMuchMoreThereWas) {
  ScriptRunner(Script("much.lua", "#!qzlua console string\nfor i = 1, 3 do print(('x'):rep(600000)) end"));
  std::string text = Shown().text;
  const std::string note = "(751,427 more bytes of output are not shown: this window keeps the first 1 MiB)";
  ASSERT_GT(text.size(), note.size());
  EXPECT_EQ(text.substr(text.size() - note.size()), note);
  EXPECT_EQ(text.substr(0, 600002), std::string(600000, 'x') + "\r\n");
  // The kept MiB, its one line break made CR LF, then a line break and the note.
  EXPECT_EQ(text.size(), (std::size_t{1} << 20) + 1 + 2 + note.size());
}

}  // namespace
}  // namespace qz
