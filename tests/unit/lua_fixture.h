// A bare Lua state for tests of the binding, closed by its destructor.
#pragma once

#include <string>

#include "lauxlib.h"
#include "lua.h"

namespace qz::test {

class LuaState {
 public:
  LuaState() : L(luaL_newstate()) {}
  ~LuaState() { lua_close(L); }
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;
  operator lua_State*() const { return L; }

  // The type name of a global, e.g. "nil", "function", "table".
  std::string GlobalType(const char* name) {
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    std::string type = lua_typename(L, lua_type(L, -1));
    lua_pop(L, 1);
    return type;
  }

  // Runs `result = <expression>` and gives the global as a number.
  lua_Number Number(const std::string& expression) {
    std::string chunk = "result = " + expression;
    if (luaL_loadbuffer(L, chunk.c_str(), chunk.size(), "test") || lua_pcall(L, 0, 0, 0)) {
      lua_pop(L, 1);
      return -999999;
    }
    lua_getfield(L, LUA_GLOBALSINDEX, "result");
    lua_Number value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -888888;
    lua_pop(L, 1);
    return value;
  }

  lua_State* const L;
};

}  // namespace qz::test
