// The runaway guard reaches the places where no instruction of the script runs for
// hours: a backtracking pattern match inside one call, Lua's other long C loops, the
// parser, a finalizer, which Lua would run with hooks off, during the run or while the
// state is closed, and load's C reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lstate.h"
#include "plugin/plugin_info.h"
#include "plugin/runner.h"
#include "script/engine/binding.h"
#include "script/engine/runaway_guard.h"
#include "script/libraries/libraries.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/scratch_folder.h"

namespace qz {
namespace {

const char kQuestion[] = "The script is still running.\rStop it?";

// An endless finalizer on line 4, for the proxy p.
const std::string kEndlessFinalizer =
    "#!qzlua base string\n"
    "local p = newproxy(true)\n"
    "getmetatable(p).__gc = function()\n"
    "  while true do end\n"
    "end\n";

// {true, true, nil, true} with t[5], t[10], ... t[5*2^27] set: 32 values, #t = 671088640.
const std::string kLongBorder =
    "local t = {true, true, nil, true}\n"
    "for k = 0, 27 do t[5 * 2^k] = true end\n";

TEST(GuardReach, AnEndlessMatchOrFinalizerIsAskedAboutAndYesEndsIt) {
  struct {
    const char* name;
    std::string source;
    int line;  // where the debug line says it was stopped
    std::string module = "";  // lib/slow.lua, where it was stopped when given
  } cases[] = {
      {"find", "#!qzlua string\nlocal s = ('a'):rep(40)\nreturn s:find(('a*'):rep(40) .. 'b')\n", 3},
      {"gsub", "#!qzlua string\nlocal s = ('a'):rep(40)\nreturn s:gsub(('a-'):rep(30) .. 'b', '')\n", 3},
      {"gmatch", "#!qzlua string\nlocal s = ('a'):rep(40)\nfor w in s:gmatch(('a*'):rep(40) .. 'b') do end\n", 3},
      {"plain find", "#!qzlua string\nlocal s = ('a'):rep(2^20)\nreturn s:find(('a'):rep(2^19) .. 'b')\n", 3},
      {"balance", "#!qzlua string\nlocal s = ('('):rep(2^17)\nreturn s:find('%b()')\n", 3},
      {"long class", "#!qzlua string\nlocal s = ('a'):rep(2^17)\nreturn s:find('[' .. ('b'):rep(2^17) .. ']')\n", 3},
      {"lazy item", "#!qzlua string\nlocal s = ('a'):rep(2^22) .. 'b'\nreturn s:find('a-$')\n", 3},
      {"replacement", "#!qzlua string\nlocal s = ('x'):rep(2^20)\nreturn s:gsub('', ('%0'):rep(2^20))\n", 3},
      {"comparison", "#!qzlua base table string\nlocal s = ('\\0'):rep(2^24)\n"
                     "local t = {} for i = 1, 300 do t[i] = s end\ntable.sort(t)\n", 4},
      {"foreachi", "#!qzlua base table\n" + kLongBorder + "table.foreachi(t, coroutine.running)\n", 4},
      {"insert", "#!qzlua table\n" + kLongBorder + "for i = 1, 100 do table.insert(t, 1, i) end\n", 4},
      {"remove", "#!qzlua table\n" + kLongBorder + "for i = 1, 100 do table.remove(t, 1) end\n", 4},
      {"sort", "#!qzlua base table\n" + kLongBorder + "table.sort(t, rawequal)\n", 4},
      // The parser, reading the script itself, a chunk of loadstring's or a module.
      {"parser", "#!qzlua\nlocal x = true\nreturn x" + [] {
         std::string chain;
         for (int i = 0; i < 400000; ++i) chain += " and x";
         return chain;
       }() + "\n", 3},
      {"loadstring's parser", "#!qzlua base string\nlocal chain = 'return x' .. (' and x'):rep(400000)\n"
                              "return loadstring(chain)\n", 3},
      {"a module's loop", "#!qzlua package\nrequire('slow')\n", 3,
       "local n = 0\nfor i = 1, 10 do n = n + i end\nwhile true do end\n"},
      {"collectgarbage", kEndlessFinalizer + "p = nil\ncollectgarbage()\n", 4},
      {"collection during the run",
       kEndlessFinalizer + "p = nil\nfor i = 1, 100 do local s = ('x'):rep(65536) end\n", 4},
      // Closing the state runs both; after the first is stopped, the second must not run.
      {"closing", kEndlessFinalizer + "local shared = newproxy(p)\n", 4},
      {"closing after Yes", kEndlessFinalizer + "local shared = newproxy(p)\nwhile true do end\n", 7},
      // A comment that never ends, read piece by piece from a C function: no instruction runs.
      {"load's C reader", "#!qzlua base\nQZ_SetClipboard('-- no end')\nreturn load(QZ_GetClipboard)\n", 3},
  };
  fake::HostGuard host;
  test::ScratchFolder folder;
  host->tickStep = 1000;  // a second passes at every look at the clock
  host->onMessageBox = [](const fake::ShownBox&) { return sys::kIdYes; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host->boxes.clear();
    host->debugOutput.clear();
    std::string path = folder.Write("endless.lua", c.source);
    std::string stoppedIn = path;
    if (!c.module.empty()) {
      std::filesystem::create_directory(folder.PathOf("lib"));
      stoppedIn = folder.Write("lib/slow.lua", c.module);
    }
    ScriptRunner(path);
    ASSERT_EQ(host->boxes.size(), 1u);
    EXPECT_EQ(host->boxes[0].text, kQuestion);
    EXPECT_EQ(host->debugOutput,
              std::vector<std::string>{"QZLua: " + stoppedIn + ":" + std::to_string(c.line) +
                                       ": stopped by the user (the script was still running)\n"});
    EXPECT_TRUE(host->heaps.empty());
    EXPECT_EQ(host->lastDestroyedHeap.blocksLeftAtDestroy, 0u);
  }
}

// Lua turns hooks off inside a hook, so a finalizer that ran there, started by a string
// that the stop made, or by one made while the state closes, would be out of the guard's
// reach. Each finalizer notes whether hooks were on.
std::vector<bool> hooksOnInFinalizers;

int NoteHooks(lua_State* L) {
  hooksOnInFinalizers.push_back(L->allowhook != 0);
  return 0;
}

TEST(GuardReach, NoFinalizerRunsWithHooksOff) {
  const std::string kNoting =
      "local p = newproxy(true)\n"
      "getmetatable(p).__gc = function() noteHooks() while endless do end end\n";
  struct {
    const char* name;
    std::string source;
    std::size_t noted;  // finalizers that ran
  } cases[] = {
      // Every allocation runs a whole collection: the first one after the question is the stop's.
      {"at the stop", "collectgarbage('setpause', 0) collectgarbage('setstepmul', 1000000)\n"
                      "collectgarbage()\n" + kNoting + "p = nil\nwhile true do end\n", 0},
      {"at close", kNoting, 1},
      // The first is stopped; the second runs no further than its call.
      {"at close after a stop", "endless = true\n" + kNoting + "local q = newproxy(p)\n", 1},
  };
  fake::HostGuard host;
  host->tickStep = 1000;
  host->onMessageBox = [](const fake::ShownBox&) { return sys::kIdYes; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hooksOnInFinalizers.clear();
    lua_State* L = luaL_newstate();
    OpenScriptLibraries(L, {"base"});
    RegisterFunction(L, "noteHooks", NoteHooks);
    {
      RunawayGuard guard(L, kPluginName);
      RunChunk(L, c.source);
      lua_close(L);
    }
    EXPECT_EQ(hooksOnInFinalizers, std::vector<bool>(c.noted, true));
  }
}

}  // namespace
}  // namespace qz
