// How qz reads its arguments: as Lua's own libraries do, with "bad argument" errors.
#pragma once

#include <cstdint>

#include "lauxlib.h"
#include "lua.h"
#include "script/engine/binding.h"

namespace qz {

// A line, a column or a count.
inline std::int32_t CheckPosition(lua_State* L, int index) {
  return NumberToInteger(luaL_checknumber(L, index));
}

inline std::int32_t OptPosition(lua_State* L, int index, std::int32_t absent) {
  return lua_isnoneornil(L, index) ? absent : CheckPosition(L, index);
}

// A text and nothing else: a number is refused, as a script that swapped the arguments
// would otherwise write the number into the document.
inline const char* CheckText(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TSTRING) luaL_typerror(L, index, "string");
  return lua_tostring(L, index);
}

inline const char* OptText(lua_State* L, int index, const char* absent) {
  return lua_isnoneornil(L, index) ? absent : CheckText(L, index);
}

}  // namespace qz
