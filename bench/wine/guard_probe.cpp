// The protections' cost in the DLL's own build, in the stand-in host: a tight Lua loop
// and a loop of pattern calls, each with the runaway guard and without it; a send to the
// host's main window through the seam, which switches the floating-point state, against the
// bare SendMessageA; the same send through the seam while a guard times host calls,
// against none; and a coroutine resumed through wrap's function and through resume, as a
// guarded script runs them, against stock Lua. Each pair takes turns, the one that goes
// first changing each repetition.
#include <optional>

#include "bench/guarded_loops.h"
#include "bench/stock_lua.h"
#include "bench/wine/probe.h"
#include "host/context.h"
#include "lauxlib.h"
#include "platform/system.h"
#include "plugin/plugin_info.h"
#include "script/engine/runaway_guard.h"

#include <windows.h>  // after the seam's header, whose names it would rename
#undef SendMessage

namespace probe {
namespace {

constexpr int kRepetitions = 15;
constexpr int kSendsPerBatch = 2000;

double LoopMs(const char* chunk, bool guarded) {
  bench::GuardedLoop loop(chunk, guarded);
  long long start = Clock();
  loop.Run();
  return Microseconds(start, Clock()) / 1000;
}

double TightLoopMs(bool guarded) { return LoopMs(bench::kTightLoop, guarded); }
double PatternLoopMs(bool guarded) { return LoopMs(bench::kPatternLoop, guarded); }

// The plug-in's Lua with the guard, or stock Lua.
double AgainstStockMs(const char* chunk, bool qzlua) {
  if (qzlua) return LoopMs(chunk, true);
  bench::StockLoop loop(chunk);
  long long start = Clock();
  loop.Run();
  return Microseconds(start, Clock()) / 1000;
}
double WrapLoopMs(bool qzlua) { return AgainstStockMs(bench::kWrapLoop, qzlua); }
double ResumeLoopMs(bool qzlua) { return AgainstStockMs(bench::kResumeLoop, qzlua); }

double SendsUs(bool throughTheSeam) {
  HWND main = reinterpret_cast<HWND>(qz::hostContext.hwndMain);
  long long start = Clock();
  for (int i = 0; i < kSendsPerBatch; ++i) {
    if (throughTheSeam) sys::SendMessage(qz::hostContext.hwndMain, WM_NULL, 0, 0);
    else SendMessageA(main, WM_NULL, 0, 0);
  }
  return Microseconds(start, Clock()) / kSendsPerBatch;
}

// While a guard lives, the seam's host calls are timed for its stopwatch.
double WatchedSendsUs(bool watched) {
  lua_State* L = luaL_newstate();
  double us;
  {
    std::optional<qz::RunawayGuard> guard;
    if (watched) guard.emplace(L, qz::kPluginName);
    us = SendsUs(true);
  }
  lua_close(L);
  return us;
}

}  // namespace

void MeasureProtections() {
  InTurns(kRepetitions, 1, "guard guarded=%.4f bare=%.4f", TightLoopMs);
  InTurns(kRepetitions, 1, "pattern guarded=%.4f bare=%.4f", PatternLoopMs);
  InTurns(kRepetitions, 1, "switch switched=%.4f bare=%.4f", SendsUs);
  InTurns(kRepetitions, 1, "watch watched=%.4f bare=%.4f", WatchedSendsUs);
  InTurns(kRepetitions, 1, "wrap qzlua=%.4f stock=%.4f", WrapLoopMs);
  InTurns(kRepetitions, 1, "resume qzlua=%.4f stock=%.4f", ResumeLoopMs);
}

}  // namespace probe
