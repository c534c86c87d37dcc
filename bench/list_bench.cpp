// ListScripts for folders of 10, 1,000 and 10,000 names.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "plugin/script_list.h"
#include "tests/fake/fake_host.h"

namespace bench {
namespace {

const char kFolder[] = "C:\\Tools\\Editor\\plugins\\QZLuaScripts\\";

void ListScripts(benchmark::State& state) {
  fake::HostGuard host;
  // Names in no particular order, as a file search gives them.
  for (int i = 0; i < state.range(0); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "script%05d.lua", (i * 7919) % 100000);
    host->AddFile(kFolder, name);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(qz::ListScripts(kFolder));
    host->patterns.clear();
  }
  state.SetComplexityN(state.range(0));
  state.counters["per_name"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ListScripts)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
}  // namespace bench
