// The runaway guard reaches the places where no instruction of the script runs for
// hours: a backtracking pattern match inside one call, a finalizer, which Lua would run
// with hooks off, during the run or while the state is closed, and load's C reader.
#include <gtest/gtest.h>

#include <string>

#include "plugin/runner.h"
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

TEST(GuardReach, AnEndlessMatchOrFinalizerIsAskedAboutAndYesEndsIt) {
  struct {
    const char* name;
    std::string source;
    int line;  // where the debug line says it was stopped
  } cases[] = {
      {"find", "#!qzlua string\nlocal s = ('a'):rep(40)\nreturn s:find(('a*'):rep(40) .. 'b')\n", 3},
      {"gsub", "#!qzlua string\nlocal s = ('a'):rep(40)\nreturn s:gsub(('a-'):rep(30) .. 'b', '')\n", 3},
      {"gmatch", "#!qzlua string\nlocal s = ('a'):rep(40)\nfor w in s:gmatch(('a*'):rep(40) .. 'b') do end\n", 3},
      {"plain find", "#!qzlua string\nlocal s = ('a'):rep(2^20)\nreturn s:find(('a'):rep(2^19) .. 'b')\n", 3},
      {"balance", "#!qzlua string\nlocal s = ('('):rep(2^17)\nreturn s:find('%b()')\n", 3},
      {"long class", "#!qzlua string\nlocal s = ('a'):rep(2^17)\nreturn s:find('[' .. ('b'):rep(2^17) .. ']')\n", 3},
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
    ScriptRunner(path);
    ASSERT_EQ(host->boxes.size(), 1u);
    EXPECT_EQ(host->boxes[0].text, kQuestion);
    EXPECT_EQ(host->debugOutput,
              std::vector<std::string>{"QZLua: " + path + ":" + std::to_string(c.line) +
                                       ": stopped by the user (the script was still running)\n"});
    EXPECT_TRUE(host->heaps.empty());
    EXPECT_EQ(host->lastDestroyedHeap.blocksLeftAtDestroy, 0u);
  }
}

}  // namespace
}  // namespace qz
