// The Lua loops that the runaway guard's cost is measured on, natively, under
// callgrind and in the probe under wine: each loaded once into a state of its own
// (with the string library), run with the guard's count hook or without it.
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
