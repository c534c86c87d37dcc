// qz, the editor library that a script asks for with `#!qzlua qz`: the selection, the caret,
// lines and ranges of the active document, editor messages and undo steps.
//
// Unlike the nine QZ_ functions, these check their arguments as Lua's own libraries do and
// raise "bad argument" errors; lines and columns are the editor's own numbers.
#pragma once

#include "lauxlib.h"
#include "lua.h"

namespace qz {

extern const luaL_Reg kQzFunctions[];  // each row Guarded; ends with a row of nulls

// Sets the global table qz; called, as every library's opener, with the word and the script's path.
int OpenQzLibrary(lua_State* L);

}  // namespace qz
