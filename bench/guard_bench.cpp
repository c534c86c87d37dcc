// What the protections cost, against the fake host:
//   - a tight Lua loop (10 million additions, no host call) with the runaway
//     guard's count hook and without it, timed in turns;
//   - the floating-point switch that the DLL makes around each call into the
//     host, against the same call without it (the fake's seam does not switch,
//     so the switch is timed here on its own, around a fake SendMessage).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "host/context.h"
#include "lauxlib.h"
#include "platform/float_state.h"
#include "platform/system.h"
#include "script/runaway_guard.h"
#include "tests/fake/fake_host.h"

namespace {

using Clock = std::chrono::steady_clock;

const char kTightLoop[] = "local x = 0 for i = 1, 10000000 do x = x + i end";

// One run of the loop in a fresh state, guarded or not; its time.
Clock::duration RunTightLoop(bool guarded) {
  lua_State* L = luaL_newstate();
  luaL_loadbuffer(L, kTightLoop, sizeof kTightLoop - 1, "loop");
  Clock::time_point start;
  {
    std::unique_ptr<qz::RunawayGuard> guard(guarded ? new qz::RunawayGuard(L) : nullptr);
    start = Clock::now();
    lua_pcall(L, 0, 0, 0);
  }
  Clock::duration took = Clock::now() - start;
  lua_close(L);
  return took;
}

void Guard_TightLoop(benchmark::State& state) {
  fake::HostGuard host;  // the guard's clock; it stands still, so the guard never asks
  Clock::duration bare{}, guarded{};
  for (auto _ : state) {
    bare += RunTightLoop(false);
    guarded += RunTightLoop(true);
  }
  double runs = static_cast<double>(state.iterations());
  state.counters["without_ms"] = std::chrono::duration<double, std::milli>(bare).count() / runs;
  state.counters["with_ms"] = std::chrono::duration<double, std::milli>(guarded).count() / runs;
  state.counters["guard_ratio"] =
      std::chrono::duration<double>(guarded) / std::chrono::duration<double>(bare);
}
BENCHMARK(Guard_TightLoop)->Unit(benchmark::kMillisecond)->Iterations(10);

constexpr int kCallsPerBatch = 1000;

void HostCall() {
  benchmark::DoNotOptimize(sys::SendMessage(qz::hostContext.hwndMain, 2530, 2, 4));
}

// Arg 0: a host that keeps the default state, so nothing needs loading;
// arg 1: one with exceptions unmasked and truncation, so every switch loads both units.
void FloatSwitch_HostCall(benchmark::State& state) {
  const sys::FloatState kHosts[] = {sys::kPluginFloatState, {0x1F72, 0x7900}};
  fake::HostGuard host;
  qz::hostContext.hwndMain = host->main;
  sys::FloatState outside = sys::CurrentFloatState();
  sys::LoadFloatState(kHosts[state.range(0)]);
  auto plugin = std::make_unique<sys::PluginFloatScope>();
  Clock::duration bare{}, switched{};
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kCallsPerBatch; ++i) HostCall();
    bare += Clock::now() - start;
    host->calls.clear();
    start = Clock::now();
    for (int i = 0; i < kCallsPerBatch; ++i) {
      sys::HostFloatScope inHost;
      HostCall();
    }
    switched += Clock::now() - start;
    host->calls.clear();
  }
  plugin.reset();
  sys::LoadFloatState(outside);
  double calls = static_cast<double>(state.iterations()) * kCallsPerBatch;
  state.counters["bare_ns"] = std::chrono::duration<double, std::nano>(bare).count() / calls;
  state.counters["switched_ns"] = std::chrono::duration<double, std::nano>(switched).count() / calls;
  state.counters["switch_ns"] = std::chrono::duration<double, std::nano>(switched - bare).count() / calls;
  state.counters["switch_ratio"] =
      std::chrono::duration<double>(switched) / std::chrono::duration<double>(bare);
}
BENCHMARK(FloatSwitch_HostCall)->Arg(0)->Arg(1);

// The switch at an export, once a run, from a host that keeps the default state.
void FloatSwitch_Export(benchmark::State& state) {
  sys::FloatState outside = sys::CurrentFloatState();
  sys::LoadFloatState(sys::kPluginFloatState);
  for (auto _ : state) {
    sys::PluginFloatScope plugin;
    benchmark::ClobberMemory();
  }
  sys::LoadFloatState(outside);
}
BENCHMARK(FloatSwitch_Export);

}  // namespace
