#include "script/engine/runaway_guard.h"

#include <cstdlib>
#include <cstring>

#include "dialogs/modal_dialog.h"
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
const AddressKey kStopMessageKey{};  // the registry's slot of the stop's message

// The stop is raised in the count hook, where Lua runs no hook: a string made there could
// start a collection step, and so a finalizer that no hook reaches. So it is made before.
int MakeStopMessage(lua_State* L) {
  lua_pushstring(L, kStopMessage);
  SetRegistryValue(L, kStopMessageKey);
  return 0;
}

std::uint32_t Uncounted(std::uint32_t took) {
  return took > kCountedOfOneCallMs ? took - kCountedOfOneCallMs : 0;
}

// A script may have closed the host's main window; the question then has no owner. Only No
// lets the script go on: a box that cannot be shown, or that the host's quitting ends at
// once, cannot be answered, and a script that nobody can be asked about must not spin on.
bool UserSaysStop(const char* caption) {
  DiscardTypedKeys();
  int answer = sys::MessageBox(DialogOwner(), kQuestion, caption, sys::kMbYesNo | sys::kMbIconQuestion);
  return answer != sys::kIdNo;
}

}  // namespace

RunawayGuard::RunawayGuard(lua_State* L, const char* caption)
    : main_(L), caption_(caption), outer_(active_), countedFrom_(sys::GetTickCount()) {
  active_ = this;
  sys::hostCallWatch = WatchHostCall;
  lua_cpcall(L, MakeStopMessage, nullptr);  // without memory for it the stop carries nil
  lua_sethook(L, Hook, LUA_MASKCOUNT, kInstructionsPerLook);  // threads made later inherit it
}

RunawayGuard::~RunawayGuard() {
  if (active_ != this) return;
  active_ = outer_;
  if (!active_) sys::hostCallWatch = nullptr;
}

std::uint32_t RunawayGuard::RunningMs(std::uint32_t now) const {
  std::uint32_t notCounted = leftOut_ + (stretches_ ? Uncounted(now - stretchFrom_) : 0);
  return now - countedFrom_ - notCounted;
}

// Only the outermost host call or box is timed: those inside it are part of it.
void RunawayGuard::BeginStretch() {
  if (stretches_++ == 0) stretchFrom_ = sys::GetTickCount();
}

void RunawayGuard::EndStretch() {
  if (--stretches_ != 0) return;
  std::uint32_t now = sys::GetTickCount();
  leftOut_ += Uncounted(now - stretchFrom_);
  lookDue_ = RunningMs(now) >= kRunawayQuestionMs;
}

BoxOpen::BoxOpen() {
  if (RunawayGuard::active_) RunawayGuard::active_->BeginStretch();
}

BoxOpen::~BoxOpen() {
  if (RunawayGuard::active_) RunawayGuard::active_->EndStretch();
}

void RunawayGuard::WatchHostCall(bool begins) {
  RunawayGuard* guard = active_;
  if (!guard) return;
  if (begins) guard->BeginStretch();
  else guard->EndStretch();
}

// The line that was running, in its file's chunk: the caller's, when the hook came from a
// library call such as the pattern matcher; the parser's when no function was running, as
// while the script itself is read. Asks Lua for no memory.
void RunawayGuard::NoteWhereStopped(lua_State* L, int parserLine) {
  lua_Debug running;
  for (int level = 0; lua_getstack(L, level, &running); ++level) {
    if (!lua_getinfo(L, "Sl", &running)) return;
    if (running.what[0] == 'C') continue;
    if (running.source[0] == '@' && running.currentline > 0) {
      std::memcpy(stoppedIn_, running.short_src, sizeof stoppedIn_);
      stoppedAtLine_ = running.currentline;
    }
    return;
  }
  if (parserLine > 0) stoppedAtLine_ = parserLine;
}

void RunawayGuard::Ask(lua_State* L, int parserLine) {
  stopped_ = UserSaysStop(caption_);
  if (stopped_) {
    NoteWhereStopped(L, parserLine);
    return;
  }
  countedFrom_ = sys::GetTickCount();  // No: another 10 seconds from here, the question's time aside
  leftOut_ = 0;
  stretchFrom_ = countedFrom_;
  lookDue_ = false;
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
  PushRegistryValue(L, kStopMessageKey);
  RaiseError(L, LUA_ERRRUN);
}

void RunawayGuard::LookNow(lua_State* L) {
  lookDue_ = false;
  Hook(L, nullptr);
}

void LookAtStopwatch(lua_State* L) { RunawayGuard::Hook(L, nullptr); }

void RaiseExit(lua_State* L, int code, const char* where) {
  RunawayGuard* guard = RunawayGuard::active_;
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

// The parser calls the count hook with the line it has reached (lua/patches/).
void RunawayGuard::Hook(lua_State* L, lua_Debug* event) {
  RunawayGuard* guard = active_;
  if (!guard) return;
  if (!guard->stopped_) {
    if (guard->RunningMs(sys::GetTickCount()) < kRunawayQuestionMs) return;
    guard->Ask(L, event && event->event == LUA_HOOKCOUNT ? event->currentline : 0);
    if (!guard->stopped_) return;
  }
  guard->RaiseStop(L);
}

}  // namespace qz
