// The plug-in's Lua against stock Lua 5.1.5 compiled the same way, each pair timed in turns:
//   - ordinary pattern and table calls, in the patched Lua with no guard: what the patches
//     in lua/patches/ cost;
//   - a coroutine that yields at once, resumed through coroutine.wrap's function and through
//     coroutine.resume, the plug-in's guarded wrap and resume against Lua's own: without the
//     runaway guard (arg 0), and with it, as a script runs them (arg 1), which adds the count
//     hook's test before every instruction.
#include <benchmark/benchmark.h>

#include "bench/guarded_loops.h"
#include "bench/in_turns.h"
#include "bench/stock_lua.h"
#include "tests/fake/fake_host.h"

namespace bench {
namespace {

void Patches_PatternCalls(benchmark::State& state) {
  GuardedLoop patched(kPatternLoop, false);
  StockLoop stock(kPatternLoop);
  InTurns(state, "patched/stock", [&] { patched.Run(); }, [&] { stock.Run(); });
}
BENCHMARK(Patches_PatternCalls)->Unit(benchmark::kMillisecond)->Iterations(40);

void Patches_TableCalls(benchmark::State& state) {
  GuardedLoop patched(kTableLoop, false);
  StockLoop stock(kTableLoop);
  InTurns(state, "patched/stock", [&] { patched.Run(); }, [&] { stock.Run(); });
}
BENCHMARK(Patches_TableCalls)->Unit(benchmark::kMillisecond)->Iterations(40);

void Coroutine_Wrap(benchmark::State& state) {
  fake::HostGuard host;  // the guard's clock stands still: it never asks
  GuardedLoop qzlua(kWrapLoop, state.range(0) != 0);
  StockLoop stock(kWrapLoop);
  InTurns(state, "qzlua/stock", [&] { qzlua.Run(); }, [&] { stock.Run(); });
}
BENCHMARK(Coroutine_Wrap)->Unit(benchmark::kMillisecond)->Iterations(40)->Arg(0)->Arg(1);

void Coroutine_Resume(benchmark::State& state) {
  fake::HostGuard host;
  GuardedLoop qzlua(kResumeLoop, state.range(0) != 0);
  StockLoop stock(kResumeLoop);
  InTurns(state, "qzlua/stock", [&] { qzlua.Run(); }, [&] { stock.Run(); });
}
BENCHMARK(Coroutine_Resume)->Unit(benchmark::kMillisecond)->Iterations(40)->Arg(0)->Arg(1);

}  // namespace
}  // namespace bench
