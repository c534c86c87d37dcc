#include "script/libraries/debug_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/unit/library_run.h"

namespace qz {
namespace {

class DebugLibraryTest : public ::testing::Test, public test::LibraryRun {};

TEST_F(DebugLibraryTest, OpensOnlyWhatReportsAndRequireGivesTheSameTable) {
  EXPECT_EQ(RunScript(R"(#!qzlua base table package debug
    local names = {}
    for name in pairs(debug) do names[#names + 1] = name end
    table.sort(names)
    assert(table.concat(names, " ") == "getinfo getlocal getupvalue traceback", table.concat(names, " "))
    assert(require("debug") == debug and package.loaded.debug == debug)
  )"), "");
}

TEST_F(DebugLibraryTest, GetInfoGetLocalAndGetUpvalueAsInLua51) {
  EXPECT_EQ(RunScript(R"(#!qzlua base debug
    local here = debug.getinfo(1, "Sl")
    assert(here.what == "main" and here.currentline == 2 and here.source == "@" .. here.short_src)
    local up = 7
    local function named(a, b)
      local info = debug.getinfo(1, "nSuLf")
      assert(info.name == "named" and info.namewhat == "local" and info.nups == 2 and info.func == named)
      assert(info.linedefined == 5 and info.lastlinedefined == 12 and info.activelines[6])
      assert(select(2, debug.getlocal(1, 1)) == "first" and debug.getlocal(1, 2) == "b")
      assert(debug.getlocal(2, 1) == "here" and debug.getlocal(1, 99) == nil)
      return up
    end
    named("first")
    assert(debug.getinfo(print).what == "C" and debug.getinfo(named, "S").linedefined == 5)
    assert(debug.getupvalue(named, 1) == "named" and select(2, debug.getupvalue(named, 2)) == 7)
    assert(debug.getupvalue(named, 3) == nil and debug.getinfo(50) == nil)
    local co = coroutine.create(function(x) local inside = x coroutine.yield() end)
    coroutine.resume(co, "in the coroutine")
    assert(debug.getinfo(co, 1, "l").currentline == 17)
    assert(select(2, debug.getlocal(co, 1, 2)) == "in the coroutine")
  )"), "");
}

// The plug-in's own C functions lie on the stack below the script; called with the wrong
// arguments, one would crash the host, so none is given out, nor any value they hold.
TEST_F(DebugLibraryTest, NoCFunctionOnTheStackNorItsValuesReachTheScript) {
  std::filesystem::create_directories(folder.PathOf("lib"));
  folder.Write("lib/walk.lua", R"(
    return function()
      local seen = 0
      for level = 1, 200 do
        local info = debug.getinfo(level, "Sf")
        if not info then break end
        assert(info.what ~= "C" or info.func == nil, "a C function at level " .. level)
        for n = 1, 50 do
          local name, value = debug.getlocal(level, n)
          if not name then break end
          seen = seen + 1
          assert(type(value) ~= "userdata" and type(value) ~= "thread", name .. " at level " .. level)
        end
      end
      assert(seen > 0)
      walked = (walked or 0) + 1
    end)");
  EXPECT_EQ(RunScript(R"(#!qzlua base string table package debug
    local walk = require "walk"
    pcall(walk)
    xpcall(walk, print)
    table.sort({3, 1, 2}, function(a, b) walk() return a < b end)
    string.gsub("x", "x", walk)
    coroutine.wrap(function() pcall(walk) end)()
    assert(walked >= 5)
    assert(debug.getupvalue(coroutine.wrap(walk), 1) == nil and debug.getupvalue(string.gsub, 1) == nil)
  )"), "");
}

TEST_F(DebugLibraryTest, OddArgumentsAreClearErrors) {
  struct {
    const char* call;
    const char* box;  // "" when the call is true
  } cases[] = {
      {"debug.getinfo(1e300) == nil", ""},
      {"debug.getinfo(-1) == nil", ""},
      {"debug.getinfo(0/0) == nil", ""},
      {"debug.getinfo(2^31) == nil and debug.getinfo(coroutine.create(function() end), 1e9) == nil", ""},
      {"debug.getinfo(1, '').currentline == nil", ""},
      {"debug.getlocal(1, 1e300) == nil and debug.getlocal(1, -1) == nil and debug.getlocal(1, 0/0) == nil", ""},
      {"debug.getupvalue(print, 2^40) == nil", ""},
      {"debug.traceback(nil) == nil and debug.traceback(debug) == debug", ""},
      {"debug.traceback('m', 1e300) == 'm\\nstack traceback:'", ""},
      {"debug.traceback('m', -5) == 'm\\nstack traceback:'", ""},
      {"debug.getinfo()", "main.lua:2: bad argument #1 to 'getinfo' (function or level expected)"},
      {"debug.getinfo({})", "main.lua:2: bad argument #1 to 'getinfo' (function or level expected)"},
      {"debug.getinfo(1, '>S')", "main.lua:2: bad argument #2 to 'getinfo' (invalid option)"},
      {"debug.getinfo(print, 'fx')", "main.lua:2: bad argument #2 to 'getinfo' (invalid option)"},
      {"debug.getinfo(1, {})", "main.lua:2: bad argument #2 to 'getinfo' (string expected, got table)"},
      {"debug.getlocal(100, 1)", "main.lua:2: bad argument #1 to 'getlocal' (level out of range)"},
      {"debug.getlocal(-1, 1)", "main.lua:2: bad argument #1 to 'getlocal' (level out of range)"},
      {"debug.getlocal(1)", "main.lua:2: bad argument #2 to 'getlocal' (number expected, got no value)"},
      {"debug.getupvalue(1, 1)", "main.lua:2: bad argument #1 to 'getupvalue' (function expected, got number)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    std::string box = RunScript(std::string("#!qzlua base debug\nassert(") + c.call + ")");
    EXPECT_EQ(box, *c.box ? std::string("Lua runtime error!\n\n") + c.box : "");
  }
}

TEST_F(DebugLibraryTest, TracebackAsInLua51AlsoOfAnotherThread) {
  const std::string path = folder.PathOf("main.lua");
  EXPECT_EQ(RunScript(R"(#!qzlua base debug
    local function inner() return debug.traceback("where", 1) end
    local text = inner()
    QZ_MsgBox(text)
    local co = coroutine.create(function() coroutine.yield() end)
    coroutine.resume(co)
    QZ_MsgBox(debug.traceback(co))
    QZ_MsgBox(select(2, xpcall(function() error("boom") end, debug.traceback)))
  )"), "where\nstack traceback:\n\t" + path + ":2: in function 'inner'\n\t" + path + ":3: in main chunk");
  ASSERT_EQ(host->boxes.size(), 3u);
  EXPECT_EQ(host->boxes[1].text, "stack traceback:\n\t[C]: in function 'yield'\n\t" + path + ":5: in function <" +
                                     path + ":5>");
  EXPECT_EQ(host->boxes[2].text.substr(0, path.size() + 32), path + ":8: boom\nstack traceback:\n\t[C]: ");
}

// Nothing a script can do with every word open takes the runaway guard's hook away or
// puts another in its place: a loop after it, in the main thread or a coroutine, is
// still asked about, and Yes still stops it.
TEST_F(DebugLibraryTest, TheGuardsHookCannotBeRemovedOrReplaced) {
  const char* attempts[] = {
      "assert(debug.sethook == nil and debug.gethook == nil and debug.setlocal == nil)\n"
      "for _, f in pairs(debug) do pcall(f) pcall(f, nil) pcall(f, 1, 1, nil) pcall(f, print, 1) end",
      "package.loaded.debug = nil assert(not pcall(require, 'debug'))",
      "for level = 1, 10 do local f = (debug.getinfo(level, 'f') or {}).func if f then pcall(f) end end",
      "coroutine.wrap(function() while true do end end)()",
      "local co = coroutine.create(function() while true do end end)\n"
      "debug.getinfo(co, 0) debug.traceback(co) coroutine.resume(co)",
  };
  host->tickStep = 1000;
  host->onMessageBox = [](const fake::ShownBox&) { return sys::kIdYes; };
  for (const char* attempt : attempts) {
    SCOPED_TRACE(attempt);
    RunScript(std::string("#!qzlua base string table math package os io debug qz\n") + attempt + "\nwhile true do end");
    ASSERT_EQ(host->boxes.size(), 1u);
    EXPECT_EQ(host->boxes[0].text, "The script is still running.\rStop it?");
    ASSERT_EQ(DebugLines().size(), 1u);
    EXPECT_NE(DebugLines()[0].find(": stopped by the user"), std::string::npos) << DebugLines()[0];
  }
}

}  // namespace
}  // namespace qz
