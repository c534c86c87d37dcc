// Asks the user whether to stop a script that has run for 10 seconds; Yes stops it.
//
// The clock starts with the script, and again whenever a box that the script
// showed, or the question itself, has closed: time in boxes does not count. A
// count hook looks at it every thousand instructions, so a script is never
// interrupted inside a host call or a box.
#pragma once

#include <cstdint>

#include "lua.h"

namespace qz {

constexpr std::uint32_t kRunawayQuestionMs = 10000;

// One script's run at a time: the guard of the run in progress is the only one.
class RunawayGuard {
 public:
  explicit RunawayGuard(lua_State* L);  // L: the state's main thread, before the script runs
  ~RunawayGuard();
  RunawayGuard(const RunawayGuard&) = delete;
  RunawayGuard& operator=(const RunawayGuard&) = delete;

  // The user said Yes: the script was stopped, and its run ends with no box.
  bool Stopped() const { return stopped_; }
  // The line of the script's file at which it was stopped; 0 when it was elsewhere.
  int StoppedAtLine() const { return stoppedAtLine_; }

  // A box that the script showed has closed.
  static void RestartClock();

 private:
  static void Hook(lua_State* L, lua_Debug* event);

  lua_State* main_;
  std::uint32_t start_;
  bool stopped_ = false;
  int stoppedAtLine_ = 0;
};

}  // namespace qz
