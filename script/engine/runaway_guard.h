// Asks the user whether to stop a script that has run for 10 seconds; Yes stops it.
//
// The 10 seconds are the script's own running time, on a stopwatch: of a box that the
// script showed, a question of its own and any call into the host (a dialog of the host's),
// at most the first second counts, so that a loop of them is asked about too, and one left
// open for minutes costs a second. After No it starts again from zero. A count hook looks at
// it every thousand instructions, Lua's long C loops call that hook too (lua/patches/), and a
// script function looks when a host call or a box has taken it past the 10 seconds (a loop
// of them takes few instructions), so a script is never interrupted inside a host call or a
// box.
#pragma once

#include <cstdint>
#include <string>

#include "lua.h"

namespace qz {

constexpr std::uint32_t kRunawayQuestionMs = 10000;
constexpr std::uint32_t kCountedOfOneCallMs = 1000;  // of a host call or a box, at most this counts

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
  // Where it was stopped: the file of the function that was running and its line there;
  // "" and 0 when that was no file's, and "" with the parser's line when the script
  // itself was being read.
  const char* StoppedIn() const { return stoppedIn_; }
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
  friend class BoxOpen;

  inline static RunawayGuard* active_ = nullptr;  // the guard that looks

  static void Hook(lua_State* L, lua_Debug* event);
  static void WatchHostCall(bool begins);
  std::uint32_t RunningMs(std::uint32_t now) const;
  void BeginStretch();
  void EndStretch();
  void NoteWhereStopped(lua_State* L, int parserLine);
  void Ask(lua_State* L, int parserLine);
  void LookNow(lua_State* L);
  [[noreturn]] void RaiseStop(lua_State* L);

  lua_State* main_;
  const char* caption_;
  RunawayGuard* outer_;        // the guard that was looking before this one
  std::uint32_t countedFrom_;  // the stopwatch's zero, on the tick clock
  std::uint32_t leftOut_ = 0;  // ms since then that did not count
  std::uint32_t stretchFrom_ = 0;
  int stretches_ = 0;          // host calls and boxes under way, one inside another
  bool lookDue_ = false;       // the last of them ended past the 10 seconds
  bool stopped_ = false;
  char stoppedIn_[LUA_IDSIZE] = "";
  int stoppedAtLine_ = 0;
  bool exited_ = false;
  int exitCode_ = 0;
  std::string exitedAt_;
};

// Once the user has said Yes, raises the stop in L, which no handler sees and which every
// later instruction of L raises again; before that, does nothing. Inline, as the next one:
// every script function calls both.
inline void RaiseIfStopped(lua_State* L) {
  RunawayGuard* guard = RunawayGuard::active_;
  if (guard && guard->stopped_) guard->RaiseStop(L);
}
// At a script function's end: asks, if a host call or a box in it ended past the 10 seconds.
inline void LookIfDue(lua_State* L) {
  RunawayGuard* guard = RunawayGuard::active_;
  if (guard && guard->lookDue_) guard->LookNow(L);
}
// Looks as the count hook does, for a loop in C that runs no instruction of the script's
// (load calling a C function for each piece).
void LookAtStopwatch(lua_State* L);
// Ends the run at once, as Yes does, on the script's own say-so: no handler sees it, and
// nothing more of the script runs. `where` is luaL_where's text for the call. With no
// guard looking, a plain error.
void RaiseExit(lua_State* L, int code, const char* where);

// While one lives, a box or a question of the script's is open: of the time, as of a host
// call's, at most the first second counts.
class BoxOpen {
 public:
  BoxOpen();
  ~BoxOpen();
  BoxOpen(const BoxOpen&) = delete;
  BoxOpen& operator=(const BoxOpen&) = delete;
};

}  // namespace qz
