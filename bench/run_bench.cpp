// A run's fixed cost: the plug-in's run of an empty script (fresh state, the three
// constant chunks, nine functions, the file, close) against a floor program that does
// the same with bare Lua calls: a state, the same three chunk texts, nine registrations,
// the file, close. The two take turns in each iteration.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_host.h"
#include "bench/fixed_cost.h"
#include "bench/in_turns.h"
#include "lauxlib.h"
#include "plugin/runner.h"
#include "tests/unit/scratch_folder.h"

namespace bench {
namespace {

const std::string& EmptyScript() {
  static const qz::test::ScratchFolder folder;
  static const std::string path = folder.Write("empty.lua", "");
  return path;
}

void RunAgainstFloor(benchmark::State& state) {
  BenchHost host;
  FloorRun floor;
  InTurns(state, "plugin/floor", [&] { qz::ScriptRunner(EmptyScript()); },
          [&] { if (!floor.Run(EmptyScript())) state.SkipWithError("the floor run failed"); });
  if (!host->boxes.empty()) state.SkipWithError("the empty script failed");
}
BENCHMARK(RunAgainstFloor)->Name("Run/plugin_against_floor")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
