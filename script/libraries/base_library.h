// `#!qzlua base`: Lua's base library with coroutine, trimmed to computation: no file is
// read (dofile and loadfile are gone), load and loadstring take text only, print writes
// to the debug output, and a coroutine's resumer meets the runaway guard's stop at once.
#pragma once

#include "lua.h"

namespace qz {

int OpenBase(lua_State* L);

// print: its values, as tostring gives them, joined by tabs, as one line to the debug output
// (and to the console's window, for `#!qzlua console`).
int Print(lua_State* L);

}  // namespace qz
