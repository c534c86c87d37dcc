// The boundary between Lua and our C++: every C function that a script can call is
// installed as Guarded<F>, one instantiation per function, so that it stays a plain
// function without upvalues. A row of a luaL_Reg array reads {"name", Guarded<F>}.
//
// Lua, compiled as C++, catches any exception in its protected calls, but for one that
// is not its own it writes no error object: a coroutine's resume then hands the script a
// stale stack slot. So no foreign exception may reach Lua. Lua's own errors (and the
// runaway guard's stop, which is one) are not std::exceptions and pass through.
#pragma once

#include <exception>

#include "lua.h"
#include "script/engine/runaway_guard.h"

namespace qz {

// Raises the Lua error for a C++ exception: out of memory for std::bad_alloc, else a run
// error with its text. Never returns.
int RaiseForeignException(lua_State* L, const std::exception& exception);

template <lua_CFunction F>
int Guarded(lua_State* L) {
  RaiseIfStopped(L);  // after Yes, nothing more reaches the host
  int results;
  try {
    results = F(L);
  } catch (const std::exception& exception) {
    return RaiseForeignException(L, exception);
  }
  LookIfDue(L);
  return results;
}

}  // namespace qz
