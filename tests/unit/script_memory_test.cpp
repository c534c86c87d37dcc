/*
 * Runs Lua states on a heap with a cap and checks that a script which wants too much fails with a
 * memory error while the host stays whole. ScriptMemory makes the state and counts its bytes, and
 * the fake host records the heap beneath it. A state is closed before its ScriptMemory goes, since
 * its blocks live there.
 */
#include "script/engine/script_memory.h"

#include <gtest/gtest.h>

#include <string>

#include "lauxlib.h"
#include "lualib.h"
#include "script/engine/binding.h"
#include "script/functions/script_functions.h"
#include "tests/fake/fake_host.h"

namespace qz {
namespace {

constexpr std::size_t kSmallCap = std::size_t{1} << 20;

struct Eater {
  const char* name;
  const char* source;
};
// Three ways to reach the cap: by many small blocks, by a few that double in size, and by a mix of
// growing strings and the table that holds them.
const Eater kEaters[] = {
    {"many small tables", "local t, i = {}, 0 while true do i = i + 1 t[i] = {i} end"},
    {"one doubling string", "local s = 'x' while true do s = s .. s end"},
    {"a table of strings", "local t, s = {}, 'x' while true do s = s .. 'y' t[#t + 1] = s end"},
};

TEST(ScriptMemory, AGreedyScriptRunsOutAtTheCapAndGivesEveryByteBack) {
  for (const Eater& eater : kEaters) {
    SCOPED_TRACE(eater.name);
    fake::HostGuard host;
    {
      ScriptMemory memory(kSmallCap);
      lua_State* L = memory.NewState();
      ASSERT_NE(L, nullptr);
      EXPECT_EQ(RunChunk(L, eater.source), kMemoryError);
      EXPECT_LE(memory.InUse(), kSmallCap);
      // The refusal must come near the cap: a limit that struck far too early would also give
      // kMemoryError.
      EXPECT_GT(memory.InUse(), kSmallCap / 2);
      lua_close(L);
      EXPECT_EQ(memory.InUse(), 0u);
    }
    // Checked outside the inner block, once memory is destroyed and its heap with it. The peak
    // also catches an overshoot during the run that InUse, read afterwards, would miss.
    EXPECT_TRUE(host->heaps.empty());
    EXPECT_EQ(host->lastDestroyedHeap.blocksLeftAtDestroy, 0u);
    EXPECT_LE(host->lastDestroyedHeap.peakBytes, kSmallCap);
  }
}

TEST(ScriptMemory, AStateRecoversFromAnAllocationRefused) {
  fake::HostGuard host;
  ScriptMemory memory(kSmallCap);
  lua_State* L = memory.NewState();
  ASSERT_NE(L, nullptr);
  // `big` is a global, so the strings stay reachable after the failure and only the next chunk
  // lets them go.
  EXPECT_EQ(RunChunk(L, "big = {} local s = 'x' while true do s = s .. s big[#big + 1] = s end"),
            kMemoryError);
  // What the failed script held is garbage now; the state goes on.
  EXPECT_EQ(RunChunk(L, "big = nil"), kRunOk);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_LT(memory.InUse(), kSmallCap / 4);
  EXPECT_EQ(RunChunk(L, "local t = {} for i = 1, 1000 do t[i] = i end"), kRunOk);
  lua_close(L);
}

// The joined texts of QZ_SetClipboard, QZ_Type and print are built in the script's heap:
// four times a third of the cap does not fit, and the run fails as out of memory instead of
// taking the host's memory.
TEST(ScriptMemory, JoinedTextsAreBuiltUnderTheCap) {
  const char* joins[] = {"QZ_SetClipboard(s, s, s, s)", "QZ_Type(s, s, s, s)", "print(s, s, s, s)"};
  for (const char* join : joins) {
    SCOPED_TRACE(join);
    fake::HostGuard host;
    host->AddDocument();
    ScriptMemory memory(kSmallCap);
    lua_State* L = memory.NewState();
    ASSERT_NE(L, nullptr);
    lua_pushcfunction(L, luaopen_base);
    lua_call(L, 0, 0);
    InstallScriptFunctions(L);
    // One s takes 349525 bytes and fits under the cap of 1048576; four joined need 1398100 and
    // cannot. The method call on 'x' needs the string library, opened just below, before the chunk
    // runs.
    const std::string chunk = "local s = ('x'):rep(" + std::to_string(kSmallCap / 3) + ") " + join;
    lua_pushcfunction(L, luaopen_string);
    lua_call(L, 0, 0);
    EXPECT_EQ(RunChunk(L, chunk), kMemoryError);
    // The failure must come before any effect: no host block is left behind, no debug line written
    // and no text put on the clipboard.
    EXPECT_EQ(host->LiveBlocksNotOnClipboard(), 0);
    EXPECT_TRUE(host->debugOutput.empty());
    EXPECT_FALSE(host->ClipboardHasText());
    lua_close(L);
  }
}

TEST(ScriptMemory, NoStateWhenTheHeapCannotBeMadeOrGivesNothing) {
  for (bool failCreate : {true, false}) {
    SCOPED_TRACE(failCreate ? "no heap" : "no block");
    fake::HostGuard host;
    host->failHeapCreate = failCreate;
    // With no allocation left, the second case gets its heap but not the first block that a Lua
    // state needs.
    host->heapAllocationsLeft = 0;
    ScriptMemory memory;
    EXPECT_EQ(memory.NewState(), nullptr);
    EXPECT_EQ(memory.InUse(), 0u);
  }
}

}  // namespace
}  // namespace qz
