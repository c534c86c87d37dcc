#include "script/runaway_guard.h"

#include "host/context.h"
#include "platform/system.h"
#include "plugin/plugin_info.h"

namespace qz {
namespace {

constexpr int kInstructionsPerLook = 1000;
constexpr int kEveryStep = LUA_MASKCOUNT | LUA_MASKCALL | LUA_MASKRET;
constexpr char kQuestion[] = "The script is still running.\rStop it?";

RunawayGuard* active = nullptr;

// Thrown rather than raised as a Lua error, so that no error handler of the
// script runs (with hooks off, as Lua calls it from a hook). Lua's protected
// calls still catch it, as they catch any exception; so from the stop on, every
// instruction, call and return of every thread throws again, until the script's
// main call has unwound.
struct ScriptStopped {};

// Keys typed into the frozen host before the question must not answer it.
void DiscardTypedKeys() {
  sys::Message typed;
  while (sys::PeekMessage(&typed, sys::kWmKeyFirst, sys::kWmKeyLast, sys::kPmRemove)) {
  }
}

bool UserSaysStop() {
  DiscardTypedKeys();
  return sys::MessageBox(hostContext.hwndMain, kQuestion, kPluginName,
                         sys::kMbYesNo | sys::kMbIconQuestion) == sys::kIdYes;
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

RunawayGuard::RunawayGuard(lua_State* L) : main_(L), start_(sys::GetTickCount()) {
  active = this;
  lua_sethook(L, Hook, LUA_MASKCOUNT, kInstructionsPerLook);  // threads made later inherit it
}

RunawayGuard::~RunawayGuard() {
  if (active == this) active = nullptr;
}

void RunawayGuard::RestartClock() {
  if (active) active->start_ = sys::GetTickCount();
}

void RunawayGuard::Hook(lua_State* L, lua_Debug*) {
  RunawayGuard* guard = active;
  if (!guard) return;
  if (!guard->stopped_) {
    if (sys::GetTickCount() - guard->start_ < kRunawayQuestionMs) return;
    guard->stopped_ = UserSaysStop();
    guard->start_ = sys::GetTickCount();
    if (!guard->stopped_) return;
    guard->stoppedAtLine_ = FileLineRunning(L);
  }
  lua_sethook(L, Hook, kEveryStep, 1);
  lua_sethook(guard->main_, Hook, kEveryStep, 1);
  throw ScriptStopped{};
}

}  // namespace qz
