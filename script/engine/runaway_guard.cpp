#include "script/engine/runaway_guard.h"

#include <cstdlib>

#include "host/context.h"
#include "lauxlib.h"
#include "platform/host_call.h"
#include "platform/system.h"
#include "script/engine/binding.h"

namespace qz {
namespace {

constexpr int kInstructionsPerLook = 1000;
constexpr int kEveryStep = LUA_MASKCOUNT | LUA_MASKCALL | LUA_MASKRET;
constexpr char kQuestion[] = "The script is still running.\rStop it?";
constexpr char kStopMessage[] = "stopped by the user";

RunawayGuard* active = nullptr;

// Keys typed into the frozen host before the question must not answer it. The peek also
// gives a WM_QUIT that the host posted, whatever the range: that one is the host's loop's.
void DiscardTypedKeys() {
  sys::Message typed;
  while (sys::PeekMessage(&typed, sys::kWmKeyFirst, sys::kWmKeyLast, sys::kPmRemove)) {
    if (typed.message != sys::kWmQuit) continue;
    sys::PostQuitMessage(static_cast<int>(typed.wParam));
    return;
  }
}

// A script may have closed the host's main window; the question then has no owner. Only No
// lets the script go on: a box that cannot be shown, or that the host's quitting ends at
// once, cannot be answered, and a script that nobody can be asked about must not spin on.
bool UserSaysStop(const char* caption) {
  DiscardTypedKeys();
  sys::Window owner = sys::IsWindow(hostContext.hwndMain) ? hostContext.hwndMain : 0;
  int answer = sys::MessageBox(owner, kQuestion, caption, sys::kMbYesNo | sys::kMbIconQuestion);
  return answer != sys::kIdNo;
}

// The line that was running, when it belongs to a file's chunk: the caller's, when the
// hook came from a library call such as the pattern matcher. Asks Lua for no memory.
int FileLineRunning(lua_State* L) {
  lua_Debug running;
  for (int level = 0; lua_getstack(L, level, &running); ++level) {
    if (!lua_getinfo(L, "Sl", &running)) return 0;
    if (running.what[0] == 'C') continue;
    return running.source[0] == '@' && running.currentline > 0 ? running.currentline : 0;
  }
  return 0;
}

}  // namespace

RunawayGuard::RunawayGuard(lua_State* L, const char* caption)
    : main_(L), caption_(caption), outer_(active), countedFrom_(sys::GetTickCount()) {
  active = this;
  sys::hostCallWatch = WatchHostCall;
  lua_sethook(L, Hook, LUA_MASKCOUNT, kInstructionsPerLook);  // threads made later inherit it
}

RunawayGuard::~RunawayGuard() {
  if (active != this) return;
  active = outer_;
  if (!active) sys::hostCallWatch = nullptr;
}

std::uint32_t RunawayGuard::RunningMs(std::uint32_t now) const {
  std::uint32_t notCounted = leftOut_ + (pauses_ ? now - pausedAt_ : 0);
  return now - countedFrom_ - notCounted;
}

void RunawayGuard::Pause() {
  if (pauses_++ == 0) pausedAt_ = sys::GetTickCount();
}

void RunawayGuard::Resume() {
  if (--pauses_ == 0) leftOut_ += sys::GetTickCount() - pausedAt_;
}

StopwatchPaused::StopwatchPaused() {
  if (active) active->Pause();
}

StopwatchPaused::~StopwatchPaused() {
  if (active) active->Resume();
}

// Only the outermost call is timed; a paused stopwatch leaves it out already.
void RunawayGuard::WatchHostCall(bool begins) {
  RunawayGuard* guard = active;
  if (!guard) return;
  if (begins) {
    if (guard->hostCalls_++ == 0) guard->hostCallAt_ = sys::GetTickCount();
    return;
  }
  if (--guard->hostCalls_ != 0) return;
  std::uint32_t now = sys::GetTickCount();
  std::uint32_t took = now - guard->hostCallAt_;
  if (took > kLongHostCallMs && !guard->pauses_) guard->leftOut_ += took;
  guard->lookDue_ = guard->RunningMs(now) >= kRunawayQuestionMs;
}

void RunawayGuard::Ask(lua_State* L) {
  stopped_ = UserSaysStop(caption_);
  if (stopped_) {
    stoppedAtLine_ = FileLineRunning(L);
    return;
  }
  countedFrom_ = sys::GetTickCount();  // No: another 10 seconds from here, the question's time aside
  leftOut_ = 0;
}

// A Lua error, but raised past the message handler: an error handler of the script would
// run with hooks off, out of the guard's reach. From here on, every instruction, call and
// return of this thread and of the main one raises it again, so no protected call keeps
// the script alive; a coroutine's resumer meets it in resume or wrap
// (script/libraries/base_library.cpp).
void RunawayGuard::RaiseStop(lua_State* L) {
  lua_sethook(L, Hook, kEveryStep, 1);
  lua_sethook(main_, Hook, kEveryStep, 1);
  lua_checkstack(L, 1);  // on top: below may be a frame whose open upvalues are yet to close
  lua_pushstring(L, kStopMessage);
  RaiseError(L, LUA_ERRRUN);
}

void RaiseIfStopped(lua_State* L) {
  if (active && active->stopped_) active->RaiseStop(L);
}

void LookIfDue(lua_State* L) {
  if (!active || !active->lookDue_) return;
  active->lookDue_ = false;
  RunawayGuard::Hook(L, nullptr);
}

void LookAtStopwatch(lua_State* L) { RunawayGuard::Hook(L, nullptr); }

void RaiseExit(lua_State* L, int code, const char* where) {
  RunawayGuard* guard = active;
  if (!guard) {
    luaL_error(L, "os.exit(%d) with no run to end", code);
    std::abort();  // not reached: luaL_error throws
  }
  guard->exitedAt_ = where;
  guard->stopped_ = guard->exited_ = true;
  guard->exitCode_ = code;
  guard->RaiseStop(L);
}

void RunawayGuard::LiftExit() {
  if (!exited_) return;
  stopped_ = exited_ = false;
  lua_sethook(main_, Hook, LUA_MASKCOUNT, kInstructionsPerLook);
}

void RunawayGuard::Hook(lua_State* L, lua_Debug*) {
  RunawayGuard* guard = active;
  if (!guard) return;
  if (!guard->stopped_) {
    if (guard->RunningMs(sys::GetTickCount()) < kRunawayQuestionMs) return;
    guard->Ask(L);
    if (!guard->stopped_) return;
  }
  guard->RaiseStop(L);
}

}  // namespace qz
