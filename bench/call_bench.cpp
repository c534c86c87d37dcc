// Each script function three ways in the same iterations: the C++ loop, the minimal
// binding and the plug-in's function, a batch of each per iteration in rotating order,
// so that a busy or throttled machine favours none of them.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_host.h"
#include "bench/per_call.h"

namespace bench {
namespace {

constexpr int kCallsPerBatch = 1000;

void ThreeWays(benchmark::State& state, const CallCase* c) {
  using Clock = std::chrono::steady_clock;
  BenchHost host;
  CaseSides sides(*c);
  Clock::duration spent[kSideCount]{};
  int turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < kSideCount; ++k) {
      auto side = static_cast<Side>((turn + k) % kSideCount);
      Clock::time_point start = Clock::now();
      if (!sides.Run(side, kCallsPerBatch)) {
        state.SkipWithError("the Lua loop failed");
        return;
      }
      spent[side] += Clock::now() - start;
      host.Forget();
    }
    ++turn;
  }
  double calls = static_cast<double>(state.iterations()) * kCallsPerBatch;
  auto seconds = [&](Side s) { return std::chrono::duration<double>(spent[s]).count(); };
  if (calls == 0 || seconds(kCppLoop) == 0 || seconds(kMinimalBinding) == 0) return;
  state.counters["cpp"] = seconds(kCppLoop) / calls;
  state.counters["minimal"] = seconds(kMinimalBinding) / calls;
  state.counters["plugin"] = seconds(kPluginFunction) / calls;
  state.counters["plugin/minimal"] = seconds(kPluginFunction) / seconds(kMinimalBinding);
  state.counters["plugin/cpp"] = seconds(kPluginFunction) / seconds(kCppLoop);
  state.counters["minimal/cpp"] = seconds(kMinimalBinding) / seconds(kCppLoop);
}

const bool registered = [] {
  for (const CallCase& c : kCallCases)
    benchmark::RegisterBenchmark((std::string("PerCall/") + c.function).c_str(), ThreeWays, &c);
  return true;
}();

}  // namespace
}  // namespace bench
