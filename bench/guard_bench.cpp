// What the protections cost, each pair timed in turns:
//   - a tight Lua loop (10 million additions, no host call) with the runaway
//     guard's count hook and without it;
//   - a loop of ordinary pattern calls, whose matcher calls the same hook every
//     20,000 of its steps, with the guard and without it;
//   - the floating-point switch that the DLL makes around each call into the
//     host, against the same call without it. The fake's seam does not switch, so
//     the switch is timed here on its own, around a fake SendMessage, for a host
//     that keeps the default state and for one that unmasks exceptions.
#include <benchmark/benchmark.h>

#include "bench/guarded_loops.h"
#include "bench/in_turns.h"
#include "host/context.h"
#include "platform/float_state.h"
#include "platform/system.h"
#include "tests/fake/fake_host.h"

namespace bench {
namespace {

void Guard_TightLoop(benchmark::State& state) {
  fake::HostGuard host;  // the guard's clock stands still: it never asks
  GuardedLoop bare(kTightLoop, false), guarded(kTightLoop, true);
  InTurns(state, "guarded/bare", [&] { guarded.Run(); }, [&] { bare.Run(); });
}
BENCHMARK(Guard_TightLoop)->Unit(benchmark::kMillisecond)->Iterations(20);

void Guard_PatternCalls(benchmark::State& state) {
  fake::HostGuard host;
  GuardedLoop bare(kPatternLoop, false), guarded(kPatternLoop, true);
  InTurns(state, "guarded/bare", [&] { guarded.Run(); }, [&] { bare.Run(); });
}
BENCHMARK(Guard_PatternCalls)->Unit(benchmark::kMillisecond)->Iterations(40);

constexpr int kCallsPerBatch = 1000;

void Sends() {
  for (int i = 0; i < kCallsPerBatch; ++i)
    benchmark::DoNotOptimize(sys::SendMessage(qz::hostContext.hwndMain, 2530, 2, 4));
}

void SwitchedSends() {
  for (int i = 0; i < kCallsPerBatch; ++i) {
    sys::HostFloatScope inHost;
    benchmark::DoNotOptimize(sys::SendMessage(qz::hostContext.hwndMain, 2530, 2, 4));
  }
}

// Arg 0: the host keeps the default state, so nothing needs loading; arg 1: it
// unmasks exceptions and truncates, so every switch loads both units.
void FloatSwitch_HostCall(benchmark::State& state) {
  const sys::FloatState kHosts[] = {sys::kPluginFloatState, {0x1F72, 0x7900}};
  fake::HostGuard host;
  sys::FloatState outside = sys::CurrentFloatState();
  sys::LoadFloatState(kHosts[state.range(0)]);
  {
    sys::PluginFloatScope plugin;
    InTurns(state, "switched/bare", [&] { SwitchedSends(); host->calls.clear(); },
            [&] { Sends(); host->calls.clear(); });
  }
  sys::LoadFloatState(outside);
  for (const char* side : {"switched", "bare"})
    state.counters[std::string(side) + "_ns"] = state.counters[side] * 1e9 / kCallsPerBatch;
}
BENCHMARK(FloatSwitch_HostCall)->Arg(0)->Arg(1);

}  // namespace
}  // namespace bench
