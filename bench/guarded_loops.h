// The Lua loops that the runaway guard's and the Lua patches' costs are measured on,
// natively, under callgrind and in the probe under wine: each loaded once into a state of
// its own (with the base, string and table libraries, as a script opens them), run with the
// guard's count hook or without it; StockLoop (bench/stock_lua.h) runs them in stock Lua.
#pragma once

#include <memory>

#include "lua.h"
#include "script/engine/runaway_guard.h"

namespace bench {

// 10 million additions, no call.
extern const char kTightLoop[];
// 20,000 turns of three ordinary pattern calls on a line of code: a match with
// captures, a gsub of trailing blanks and a plain find.
extern const char kPatternLoop[];
constexpr int kPatternLoopTurns = 20000;
// 2,000 turns of ordinary table calls on a list of 20: inserts at the end and the start,
// removes, a sort of eight words, a concat.
extern const char kTableLoop[];
constexpr int kTableLoopTurns = 2000;
// 100,000 turns of a coroutine that yields at once: through coroutine.wrap's function,
// and through coroutine.resume.
extern const char kWrapLoop[];
extern const char kResumeLoop[];
constexpr int kCoroutineLoopTurns = 100000;

class GuardedLoop {
 public:
  GuardedLoop(const char* chunk, bool guarded);
  ~GuardedLoop();
  GuardedLoop(const GuardedLoop&) = delete;
  GuardedLoop& operator=(const GuardedLoop&) = delete;
  bool Run();  // false when the loop failed

 private:
  lua_State* const L;
  std::unique_ptr<qz::RunawayGuard> guard_;
};

}  // namespace bench
