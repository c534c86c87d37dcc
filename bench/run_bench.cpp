// A run's fixed cost: the plug-in's run of an empty script (fresh state, the three
// constant chunks, nine functions, the file, close) against a floor program that does
// the same with bare Lua calls: a state, the same three chunk texts, nine registrations,
// the file, close. The two take turns in each iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/bench_host.h"
#include "bench/fixed_cost.h"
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
  using Clock = std::chrono::steady_clock;
  BenchHost host;
  FloorRun floor;
  Clock::duration plugin{}, bare{};
  bool pluginFirst = true;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      Clock::time_point start = Clock::now();
      if (pluginFirst == (k == 0)) {
        qz::ScriptRunner(EmptyScript());
        plugin += Clock::now() - start;
      } else {
        if (!floor.Run(EmptyScript())) state.SkipWithError("the floor run failed");
        bare += Clock::now() - start;
      }
    }
    pluginFirst = !pluginFirst;
  }
  if (!host->boxes.empty()) state.SkipWithError("the empty script failed");
  double runs = static_cast<double>(state.iterations());
  if (runs == 0 || bare.count() == 0) return;
  state.counters["plugin"] = std::chrono::duration<double>(plugin).count() / runs;
  state.counters["floor"] = std::chrono::duration<double>(bare).count() / runs;
  state.counters["plugin/floor"] = std::chrono::duration<double>(plugin) / std::chrono::duration<double>(bare);
}
BENCHMARK(RunAgainstFloor)->Name("Run/plugin_against_floor")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
