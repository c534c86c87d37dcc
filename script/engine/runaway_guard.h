// Asks the user whether to stop a script that has run for 10 seconds; Yes stops it.
//
// The 10 seconds are the script's own running time, on a stopwatch: it stands still
// while a box that the script showed, or the question, is open, and during any single
// call into the host that lasts more than a second (a dialog of the host's); shorter
// host calls count, so that a loop of them is asked about too. After No it starts again
// from zero. A count hook looks at it every thousand instructions, and a script function
// looks when a host call has taken it past the 10 seconds (a loop of slow host calls takes
// few instructions), so a script is never interrupted inside a host call or a box.
#pragma once

#include <cstdint>
#include <string>

#include "lua.h"

namespace qz {

constexpr std::uint32_t kRunawayQuestionMs = 10000;
constexpr std::uint32_t kLongHostCallMs = 1000;  // a host call longer than this is left out

[[noreturn]] void RaiseExit(lua_State* L, int code, const char* where);  // below

// One script's run at a time: the guard made last is the one that looks, until it goes.
// The functions after the class act on that guard, and do nothing while there is none.
class RunawayGuard {
 public:
  // L: the state's main thread, before the script runs; caption: the question's.
  RunawayGuard(lua_State* L, const char* caption);
  ~RunawayGuard();
  RunawayGuard(const RunawayGuard&) = delete;
  RunawayGuard& operator=(const RunawayGuard&) = delete;

  // The user said Yes: the script was stopped, and its run ends with no box.
  bool Stopped() const { return stopped_; }
  // The line of the script's file at which it was stopped; 0 when it was elsewhere.
  int StoppedAtLine() const { return stoppedAtLine_; }
  // The script ended its own run (os.exit, RaiseExit below): stopped as by Yes, with the
  // code it gave, at "PATH:LINE: " (or "" where no line of Lua called it).
  bool Exited() const { return exited_; }
  int ExitCode() const { return exitCode_; }
  const std::string& ExitedAt() const { return exitedAt_; }
  // Once the run is over and its exit told, the exit's stop is lifted: the state then
  // closes as after a run that reached its end, its finalizers running and asked about.
  void LiftExit();

 private:
  friend void RaiseIfStopped(lua_State* L);
  friend void LookIfDue(lua_State* L);
  friend void LookAtStopwatch(lua_State* L);
  friend void RaiseExit(lua_State* L, int code, const char* where);
  friend class StopwatchPaused;

  static void Hook(lua_State* L, lua_Debug* event);
  static void WatchHostCall(bool begins);
  std::uint32_t RunningMs(std::uint32_t now) const;
  void Pause();
  void Resume();
  void Ask(lua_State* L);
  [[noreturn]] void RaiseStop(lua_State* L);

  lua_State* main_;
  const char* caption_;
  RunawayGuard* outer_;       // the guard that was looking before this one
  std::uint32_t countedFrom_; // the stopwatch's zero, on the tick clock
  std::uint32_t leftOut_ = 0; // ms since then that did not count
  std::uint32_t pausedAt_ = 0;
  int pauses_ = 0;
  std::uint32_t hostCallAt_ = 0;
  int hostCalls_ = 0;         // host calls under way, one inside another
  bool lookDue_ = false;      // the last host call ended past the 10 seconds
  bool stopped_ = false;
  int stoppedAtLine_ = 0;
  bool exited_ = false;
  int exitCode_ = 0;
  std::string exitedAt_;
};

// Once the user has said Yes, raises the stop in L, which no handler sees and which every
// later instruction of L raises again; before that, does nothing.
void RaiseIfStopped(lua_State* L);
// At a script function's end: asks, if a host call in it ended past the 10 seconds.
void LookIfDue(lua_State* L);
// Looks as the count hook does, for a loop in C that runs no instruction of the script's
// (load calling a C function for each piece).
void LookAtStopwatch(lua_State* L);
// Ends the run at once, as Yes does, on the script's own say-so: no handler sees it, and
// nothing more of the script runs. `where` is luaL_where's text for the call. With no
// guard looking, a plain error.
void RaiseExit(lua_State* L, int code, const char* where);

// While one lives, the stopwatch stands still: a box of the script's is open.
class StopwatchPaused {
 public:
  StopwatchPaused();
  ~StopwatchPaused();
  StopwatchPaused(const StopwatchPaused&) = delete;
  StopwatchPaused& operator=(const StopwatchPaused&) = delete;
};

}  // namespace qz
