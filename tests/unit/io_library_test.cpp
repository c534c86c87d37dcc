#include "script/libraries/io_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lauxlib.h"
#include "script/libraries/libraries.h"
#include "tests/unit/library_run.h"
#include "tests/unit/lua_fixture.h"

namespace qz {
namespace {

using Lines = std::vector<std::string>;

// Each test gets its own host and folder. Within a test, files stay from one RunScript to the
// next, while boxes and debug lines are cleared at the start of each run.
class IoLibraryTest : public ::testing::Test, public test::LibraryRun {
 protected:
  // A Lua string literal of a path in the scratch folder.
  std::string Quoted(const std::string& name) { return "[[" + folder.PathOf(name) + "]]"; }
  std::string Contents(const std::string& name) {
    // Binary mode keeps line ends as they are on disk. A file that does not exist gives "", so a
    // comparison with a non-empty text also proves that the file was made.
    std::ifstream file(folder.PathOf(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(IoLibraryTest, WritesAFileAndReadsItBack) {
  EXPECT_EQ(RunScript("#!qzlua base io\nlocal path = " + Quoted("list.txt") + R"(
    local out = assert(io.open(path, "w"))
    out:write("one\n", 2, "\n")
    out:close()
    local lines = {}
    for line in io.lines(path) do lines[#lines + 1] = line end
    assert(#lines == 2 and lines[1] == "one" and lines[2] == "2")
    local f = assert(io.open(path))
    assert(f:read("*a") == "one\n2\n")
    f:close()
    assert(io.popen == nil)
    assert(io.open(path .. ".none") == nil)
  )"), "");
  EXPECT_EQ(Contents("list.txt"), "one\n2\n");
}

// Modes and sizes that the Windows C runtime would end the process on are Lua errors first.
TEST_F(IoLibraryTest, ModesAndBufferSizesAreCheckedFirst) {
  // The rows share this file and depend on their order: the 'w' row creates it, and 'r+b' and the
  // default mode, which need an existing file, come after. For setvbuf, a buffering mode takes a
  // size of 2 but not 1 or -1, while 'no' takes 0.
  const std::string path = Quoted("checked.txt");
  struct {
    std::string call;
    std::string error;  // "" when the call works
  } cases[] = {
      {"io.open(" + path + ", 'w'):close()", ""},
      {"io.open(" + path + ", 'r+b'):close()", ""},
      {"io.open(" + path + ", 'abb'):close()", ""},
      {"io.open(" + path + "):close()", ""},
      {"io.open(" + path + ", '')", "bad argument #2 to 'open' (invalid mode)"},
      {"io.open(" + path + ", 'z')", "bad argument #2 to 'open' (invalid mode)"},
      {"io.open(" + path + ", 'rw')", "bad argument #2 to 'open' (invalid mode)"},
      {"io.open(" + path + ", 'rt')", "bad argument #2 to 'open' (invalid mode)"},
      {"io.open(" + path + ", 'r++')", "bad argument #2 to 'open' (invalid mode)"},
      {"io.stdout:setvbuf('full', 2)", ""},
      {"io.stdout:setvbuf('no', 0)", ""},
      {"io.stdout:setvbuf('line', 1)", "bad argument #2 to 'setvbuf' (buffer size out of range)"},
      {"io.stdout:setvbuf('full', -1)", "bad argument #2 to 'setvbuf' (buffer size out of range)"},
      {"io.stdout:setvbuf('fast', 512)", "bad argument #1 to 'setvbuf' (invalid option 'fast')"},
      // the wrapped functions' own errors, as plain Lua gives them
      {"io.lines(" + Quoted("none.txt") + ")",
       "bad argument #1 to 'lines' (none.txt: No such file or directory)"},  // the box leaves out the folder
      {"io.write({})", "bad argument #1 to 'write' (string expected, got table)"},
      {"local f = io.open(" + path + ") f:close() f:write('x')", "attempt to use a closed file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(RunScript("#!qzlua io\n" + c.call), c.error.empty() ? "" : "Lua runtime error!\n\nmain.lua:2: " + c.error);
  }
}

// Windows opens these names as devices, whose open or read may never end.
TEST_F(IoLibraryTest, ANameThatOpensADeviceOpensNothing) {
  struct {
    std::string call;
    std::string error;  // "" when the call works
  } cases[] = {
      {"assert(select(2, io.open('com1')) == 'com1: not a file on disk')", ""},
      {"assert(io.open([[C:\\Tools\\AUX.txt]], 'w') == nil)", ""},
      {"assert(io.open('nul .log', 'a') == nil)", ""},
      {"assert(io.open([[\\\\.\\COM3]], 'r+') == nil)", ""},
      {"io.lines('con')", "bad argument #1 to 'lines' (a device, not a file on disk)"},
      {"io.output('lpt9.txt')", "bad argument #1 to 'output' (a device, not a file on disk)"},
      {"io.input('prn')", "bad argument #1 to 'input' (a device, not a file on disk)"},
      {"assert(io.open('NUL:') == nil and io.open('nul.txt:x', 'w') == nil)", ""},
      // a name that passes but opens no file on disk is closed again at once
      {"assert(select(2, io.open('/dev/null', 'w')) == '/dev/null: not a file on disk')", ""},
      {"io.lines('/dev/null')", "bad argument #1 to 'lines' (a device, not a file on disk)"},
      {"pcall(io.output, '/dev/null') assert(io.output() == io.stdout)", ""},
      // names that only start like one are files
      {"io.open(" + Quoted("com10.txt") + ", 'w'):close()", ""},
      {"io.open(" + Quoted("console.txt") + ", 'w'):close()", ""},
      {"io.open(" + Quoted("aux_notes.txt") + ", 'w'):close()", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(RunScript("#!qzlua base io\n" + c.call),
              c.error.empty() ? "" : "Lua runtime error!\n\nmain.lua:2: " + c.error);
  }
}

// print's lines come out one a call; io.write's come out as they are finished.
TEST_F(IoLibraryTest, TheStandardOutputGoesToTheDebugOutputLineByLine) {
  const std::string longLine(2 * kLongestOutputLine + 10, 'x');
  EXPECT_EQ(RunScript("#!qzlua base string io\n" + std::string(R"(
    io.write("a", 1, "\nb")
    io.write("c\r\n\n")
    assert(io.stdout:write("d\n") == true)
    io.write(("x"):rep()" + std::to_string(longLine.size()) + R"(), "\n")
    io.output():write("e\n")
    io.stderr:write("f\n")
    io.output(io.stderr)
    io.write("unfinished")
  )")), "");
  EXPECT_EQ(DebugLines(), (Lines{"a1", "bc", "", "d", longLine.substr(0, kLongestOutputLine),
                                 longLine.substr(0, kLongestOutputLine), std::string(10, 'x'), "e",
                                 "f", "unfinished"}));
}

TEST_F(IoLibraryTest, ADefaultOutputFileTakesTheWritesInstead) {
  // io.close without an argument closes the default output, which here is the file.
  EXPECT_EQ(RunScript("#!qzlua io\nio.output(" + Quoted("out.txt") + ")\nio.write('to the file')\nio.close()"), "");
  EXPECT_EQ(Contents("out.txt"), "to the file");
  EXPECT_TRUE(DebugLines().empty());
}

// No console: the standard input is at its end, whoever asks.
TEST_F(IoLibraryTest, TheStandardInputGivesNilAtOnce) {
  folder.Write("in.txt", "line\n");
  // The loop bodies raise if they are entered even once. The last two Lua lines show that the end
  // of input belongs to the standard input alone: after io.input names a file, io.read gives its
  // line.
  EXPECT_EQ(RunScript("#!qzlua base io\n" + std::string(R"(
    assert(io.read() == nil and io.read("*n") == nil and io.stdin:read("*a") == nil)
    for line in io.lines() do error("a line") end
    for line in io.stdin:lines() do error("a line") end
    io.input()" + Quoted("in.txt") + R"()
    assert(io.read() == "line")
  )")), "");
}

TEST_F(IoLibraryTest, FilesLeftOpenAreClosedWhenTheRunEnds) {
  EXPECT_EQ(RunScript("#!qzlua io\nlocal f = io.open(" + Quoted("left.txt") + ", 'w')\nf:write('kept')\n"
                "local g = io.open(" + Quoted("lost.txt") + ", 'w')\ng:write('also')\ng = nil\n"
                "error('ends here')"),
            "Lua runtime error!\n\nmain.lua:7: attempt to call global 'error' (a nil value)\n"
            "This function opens with `#!qzlua base`, or `#!qzlua all`.");
  EXPECT_EQ(Contents("left.txt"), "kept");
  EXPECT_EQ(Contents("lost.txt"), "also");
}

// A file dropped with its __gc taken away, or opened by a finalizer as the state closes, would
// stay open in the host with its writes lost.
TEST_F(IoLibraryTest, NoFileOutlivesTheRun) {
  EXPECT_EQ(RunScript("#!qzlua base io\nlocal kept, late = " + Quoted("kept.txt") + ", " + Quoted("late.txt") + R"(
    local f = io.open(kept, "w")
    assert(getmetatable(f) == false and getmetatable(io.stdout) == false)
    f:write("buffered")
    f = nil
    collectgarbage()
    local p = newproxy(true)
    getmetatable(p).__gc = function()
      io.write(tostring(io.open(late, "w")), " ", select(2, io.open(late, "w")))
      io.write(", ", select(2, pcall(io.lines, late)))
    end
    shared = p
  )"), "");
  EXPECT_EQ(Contents("kept.txt"), "buffered");
  EXPECT_FALSE(std::filesystem::exists(folder.PathOf("late.txt")));
  const std::string late = folder.PathOf("late.txt");
  EXPECT_EQ(DebugLines(), (Lines{"nil " + late + ": no file opens once the run has ended",
                                 ", bad argument #1 to '?' (no file opens once the run has ended)"}));
}

// The C runtime would take a buffer from the host's heap, outside the memory cap.
TEST_F(IoLibraryTest, AFileBufferIsCountedAgainstTheMemoryCap) {
  EXPECT_EQ(RunScript("#!qzlua base io\nlocal path = " + Quoted("buffered.txt") + R"(
    local f = io.open(path, "w")
    assert(f:setvbuf("full", 1000000))
    f:write("0123456789")
    assert(f:setvbuf("line") and f:setvbuf("no"))
    f:write("!")
    local g = io.open(path .. ".big", "w")
    local ok, message = pcall(g.setvbuf, g, "full", 300 * 2^20)
    assert(not ok and message == "not enough memory", message)
    assert(g:write("still works"))
  )"), "");
  EXPECT_EQ(Contents("buffered.txt"), "0123456789!");
  EXPECT_EQ(Contents("buffered.txt.big"), "still works");
}

// After a stop every call of Lua's throws, a finalizer's too: the plug-in closes the files itself.
TEST_F(IoLibraryTest, AScriptStoppedByTheUserHasItsFilesClosedToo) {
  host->tickStep = 1000;  // a second passes at every look at the clock
  host->onMessageBox = [](const fake::ShownBox&) { return sys::kIdYes; };
  EXPECT_EQ(RunScript("#!qzlua io\nlocal f = io.open(" + Quoted("left.txt") + ", 'w')\nf:write('kept')\n"
                      "io.write('half a line')\nwhile true do end"),
            "The script is still running.\rStop it?");
  EXPECT_EQ(Contents("left.txt"), "kept");
  // The two lines are the unfinished "half a line" and the message about the stop.
  ASSERT_EQ(DebugLines().size(), 2u);
  EXPECT_EQ(DebugLines()[0], "half a line") << "the script's output comes before the line of its stop";
}

// Closed by the plug-in before the state is: no finalizer need run for it.
TEST_F(IoLibraryTest, EndIoClosesTheFilesAndWritesTheLastLine) {
  test::LuaState L;
  std::string script = folder.PathOf("main.lua");
  // Opening libraries can raise a Lua error, and outside a protected call that would end the
  // process. lua_cpcall hands its pointer over as argument 1, which is how the path gets in, since
  // a lambda with captures cannot become a lua_CFunction.
  lua_CFunction open = [](lua_State* L) {
    OpenScriptLibraries(L, {"io"}, *static_cast<std::string*>(lua_touserdata(L, 1)));
    return 0;
  };
  ASSERT_EQ(lua_cpcall(L, open, &script), 0);
  // The globals f and l keep both files reachable, so the garbage collector cannot be what closes
  // them. The iterator l holds a second handle, opened for reading, that the script has no other
  // way to reach.
  std::string chunk = "f = io.open(" + Quoted("open.txt") + ", 'w') f:write('x') l = io.lines(" +
                      Quoted("open.txt") + ") io.write('last')";
  ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
  // L stays open until the test ends, so what follows sees the work of EndIo and not that of
  // closing the state.
  EndIo(L);
  EndIo(L);  // once is all it does
  EXPECT_EQ(Contents("open.txt"), "x");
  // A second "last" here would mean that the repeated EndIo wrote the line again.
  EXPECT_EQ(DebugLines(), Lines{"last"});
  // The Lua object outlives its file: f can still be asked for its type and answers as a closed
  // file.
  ASSERT_EQ(luaL_dostring(L, "return io.type(f)"), 0);
  EXPECT_STREQ(lua_tostring(L, -1), "closed file");
  ASSERT_NE(luaL_dostring(L, "l()"), 0) << "the lines' file still open";
  EXPECT_STREQ(lua_tostring(L, -1), "[string \"l()\"]:1: file is already closed");
}

}  // namespace
}  // namespace qz
