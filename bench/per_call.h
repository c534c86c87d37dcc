// The five script functions measured per call, each three ways in the same loop:
//   - the plug-in's function, called from a Lua loop;
//   - a minimal binding, called from the same Lua loop: a lua_CFunction that makes
//     the same system calls and pushes the same results with no rounding, no helpers
//     and no checks, so that it costs only what any binding must;
//   - the same system calls from a C++ loop, which pays no call into Lua.
// Portable: it reaches the host only through platform/system.h, so the same cases run
// against the fake host natively and in the stand-in host's windows under wine.
#pragma once

#include <string>

#include "lua.h"

namespace bench {

// A line of ordinary length, the text the functions that take one are given.
extern const char kLine[];

enum Side { kCppLoop, kMinimalBinding, kPluginFunction, kSideCount };
extern const char* const kSideNames[kSideCount];

struct CallCase {
  const char* function;  // the global the Lua loop calls
  const char* call;      // the call in the loop; text is kLine
  lua_CFunction minimal;
  void (*cpp)();         // one call's system calls, from C++
};
constexpr int kCallCaseCount = 5;
extern const CallCase kCallCases[kCallCaseCount];

// A state whose global for the case is the plug-in's function or the minimal
// binding, and a chunk that calls it n times.
class LuaLoop {
 public:
  LuaLoop(const CallCase& c, Side side);
  ~LuaLoop();
  LuaLoop(const LuaLoop&) = delete;
  LuaLoop& operator=(const LuaLoop&) = delete;

  bool Run(int n);  // false when the loop raised an error

 private:
  lua_State* const L;
  bool loaded_ = false;
};

// One side of a case, n calls; false when the Lua loop failed.
class CaseSides {
 public:
  explicit CaseSides(const CallCase& c) : case_(c), minimal_(c, kMinimalBinding), plugin_(c, kPluginFunction) {}
  bool Run(Side side, int n);

 private:
  const CallCase& case_;
  LuaLoop minimal_, plugin_;
};

}  // namespace bench
