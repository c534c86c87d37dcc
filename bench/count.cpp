// The per-call loops, the Lua loops (bench/guarded_loops.h) and a run's fixed cost for callgrind: each side is counted on its
// own between two client requests and dumped under its name; bench/count.py runs this
// under valgrind and prints the instructions per call. Without valgrind it only runs,
// after checking that the three sides of each call make the same system calls.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_host.h"
#include "bench/fixed_cost.h"
#include "bench/guarded_loops.h"
#include "bench/per_call.h"
#include "bench/stock_lua.h"
#include "dialogs/script_dialogs.h"
#include "lauxlib.h"
#include "plugin/runner.h"
#include "script/engine/binding.h"
#include "script/functions/script_functions.h"
#include "script/libraries/libraries.h"
#include "script/libraries/qz_library.h"
#include "tests/unit/scratch_folder.h"

namespace bench {
namespace {

constexpr int kCalls = 1000;
constexpr int kRuns = 20;

template <typename Work>
void Count(const std::string& label, Work work) {
  work();  // once outside the count: caches and lazily made strings are warm
  CALLGRIND_TOGGLE_COLLECT;
  work();
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(label.c_str());
}

// What one call did to the fake host: the messages, the clipboard's opens and empties,
// the blocks allocated.
struct Footprint {
  std::vector<std::pair<sys::Window, unsigned>> messages;
  int opens, empties;
  std::size_t blocks;
  bool operator==(const Footprint& o) const {
    return messages == o.messages && opens == o.opens && empties == o.empties && blocks == o.blocks;
  }
};

Footprint FootprintOf(BenchHost& host, CaseSides& sides, Side side) {
  host.Forget();
  int opens = host->clipboard.opens, empties = host->clipboard.empties;
  std::size_t blocks = host->memory.size();
  sides.Run(side, 1);
  Footprint f{{}, host->clipboard.opens - opens, host->clipboard.empties - empties, host->memory.size() - blocks};
  for (const fake::Call& call : host->calls) f.messages.emplace_back(call.window, call.message);
  return f;
}

// qz.selection against QZ_GetCursorPos, which sends the same GETSEL: a loop of each, loaded
// once, in one state with both.
bool CountSelections(BenchHost& host) {
  lua_State* L = luaL_newstate();
  qz::InstallScriptFunctions(L);
  lua_pushcfunction(L, qz::OpenQzLibrary);
  lua_pushstring(L, "qz");
  lua_call(L, 1, 0);
  bool ok = true;
  for (const char* call : {"qz.selection()", "QZ_GetCursorPos()"}) {
    std::string loop = "for i = 1, " + std::to_string(kCalls) + " do " + call + " end";
    ok = luaL_loadstring(L, loop.c_str()) == 0 && ok;
    std::string name(call, std::string(call).find('('));
    Count("qz|" + name + "|" + std::to_string(kCalls), [&] {
      lua_pushvalue(L, -1);
      ok = lua_pcall(L, 0, 0, 0) == 0 && ok;
      host.Forget();
    });
    lua_settop(L, 0);
  }
  lua_close(L);
  return ok;
}

// qz.choose of 10,000 entries against ChooseFromList called from C++ with the same texts:
// the table's walk and the argument checks are all qz.choose adds. The fake's dialog ends at
// once, once filled, for no input is queued.
bool CountChoose(BenchHost& host) {
  constexpr int kEntries = 10000;
  lua_State* L = luaL_newstate();
  qz::OpenScriptLibraries(L, {"base", "qz"});
  bool ok = luaL_dostring(L, "items = {} for i = 1, 10000 do items[i] = 'entry number ' .. i end") == 0;
  ok = luaL_loadstring(L, "qz.choose('Pick one of ten thousand:', items)") == 0 && ok;
  std::vector<std::string> texts;
  for (int i = 1; i <= kEntries; ++i) texts.push_back("entry number " + std::to_string(i));
  Count("choose|qz.choose|1", [&] {
    lua_pushvalue(L, -1);
    ok = lua_pcall(L, 0, 0, 0) == 0 && ok;
    ok = host->dialog && host->dialog->items.size() == kEntries && ok;
    host.Forget();
  });
  Count("choose|C++|1", [&] {
    std::vector<const char*> items;
    items.reserve(texts.size());
    for (const std::string& text : texts) items.push_back(text.c_str());
    qz::ChooseFromList(qz::DialogOwner(), "Pick one of ten thousand:", items, 0, "Lua");
    host.Forget();
  });
  lua_close(L);
  return ok;
}

// Each Lua loop in stock Lua, in the plug-in's Lua bare and with the guard: per turn.
bool CountLoops() {
  const struct {
    const char* name;
    const char* chunk;
    int turns;
  } loops[] = {
      {"pattern", kPatternLoop, kPatternLoopTurns},
      {"table", kTableLoop, kTableLoopTurns},
      {"wrap", kWrapLoop, kCoroutineLoopTurns},
      {"resume", kResumeLoop, kCoroutineLoopTurns},
  };
  for (const auto& loop : loops) {
    bool ok = true;
    std::string turns = std::to_string(loop.turns);
    StockLoop stock(loop.chunk);
    Count(std::string(loop.name) + "|stock|" + turns, [&] { ok = stock.Run() && ok; });
    for (bool guarded : {false, true}) {
      GuardedLoop ours(loop.chunk, guarded);
      Count(std::string(loop.name) + "|" + (guarded ? "guarded" : "bare") + "|" + turns,
            [&] { ok = ours.Run() && ok; });
    }
    if (!ok) return std::fprintf(stderr, "the %s loop failed\n", loop.name), false;
  }
  return true;
}

int CountAll(const std::string& emptyScript) {
  BenchHost host;
  for (const CallCase& c : kCallCases) {
    CaseSides sides(c);
    Footprint plugin = FootprintOf(host, sides, kPluginFunction);
    if (!(FootprintOf(host, sides, kMinimalBinding) == plugin) || !(FootprintOf(host, sides, kCppLoop) == plugin))
      return std::fprintf(stderr, "%s: the three sides make different system calls\n", c.function), 1;
    for (int s = 0; s < kSideCount; ++s) {
      auto side = static_cast<Side>(s);
      bool ok = true;
      Count(std::string(c.function) + "|" + kSideNames[side] + "|" + std::to_string(kCalls), [&] {
        ok = sides.Run(side, kCalls) && ok;
        host.Forget();
      });
      if (!ok) return std::fprintf(stderr, "%s: the Lua loop failed\n", c.function), 1;
    }
  }
  if (!CountSelections(host)) return std::fprintf(stderr, "qz.selection: the Lua loop failed\n"), 1;
  if (!CountChoose(host)) return std::fprintf(stderr, "qz.choose: the call failed\n"), 1;
  if (!CountLoops()) return 1;
  FloorRun floor;
  Count("run|floor|" + std::to_string(kRuns), [&] {
    for (int i = 0; i < kRuns; ++i) floor.Run(emptyScript);
  });
  Count("run|plug-in|" + std::to_string(kRuns), [&] {
    for (int i = 0; i < kRuns; ++i) qz::ScriptRunner(emptyScript);
  });
  return host->boxes.empty() ? 0 : (std::fprintf(stderr, "the empty script failed\n"), 1);
}

}  // namespace
}  // namespace bench

int main() {
  qz::test::ScratchFolder folder;
  return bench::CountAll(folder.Write("empty.lua", ""));
}
