// How qz reads its arguments: as Lua's own libraries do, with "bad argument" errors.
#pragma once

#include <cstdint>

#include "lauxlib.h"
#include "lua.h"
#include "script/engine/binding.h"

namespace qz {

constexpr std::int32_t kPastTheEnd = INT32_MAX;  // a line or column behind any text

// A line or a column of the document, or a count. One of 2^31 or more lies past the end,
// which the processor's conversion would make -2^31, before the start.
inline std::int32_t CheckPosition(lua_State* L, int index) {
  lua_Number position = luaL_checknumber(L, index);
  return position >= 2147483647.5 ? kPastTheEnd : NumberToInteger(position);  // .5 rounds up to 2^31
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
