#include "script/libraries/debug_library.h"

#include <cstring>
#include <string>
#include <vector>

#include "lauxlib.h"
#include "script/engine/binding.h"
#include "script/engine/guarded.h"
#include "script/engine/traceback.h"

namespace qz {
namespace {

constexpr char kInfoOptions[] = "SlnufL";
constexpr lua_Number kDeepestLevel = 1e8;  // deeper than any stack: Lua's calls stop far sooner

// As Lua's debug functions: an optional thread first; *arg counts the arguments before
// the rest.
lua_State* ThreadArg(lua_State* L, int* arg) {
  *arg = lua_isthread(L, 1) ? 1 : 0;
  return *arg ? lua_tothread(L, 1) : L;
}

// A level or an index read without C's undefined cast of a huge number: a fraction is
// dropped, NaN and negatives give -1, which no stack level or local has.
int WholeArg(lua_State* L, int index) {
  lua_Number n = luaL_checknumber(L, index);
  if (!(n >= 0)) return -1;
  return static_cast<int>(n < kDeepestLevel ? n : kDeepestLevel);
}

// A level of the stack, from 0; a negative one would name the lost tail calls' frame.
bool GetLevel(lua_State* L1, int level, lua_Debug* ar) { return level >= 0 && lua_getstack(L1, level, ar); }

// A Lua function's frame: no C function's, and not the frame that Lua gives for lost tail
// calls, whose slots are those below every function, the plug-in's own.
bool IsLuaFrame(lua_State* L1, lua_Debug* ar) {
  return lua_getinfo(L1, "S", ar) && (std::strcmp(ar->what, "Lua") == 0 || std::strcmp(ar->what, "main") == 0);
}

void SetText(lua_State* L, const char* field, const char* value) {
  lua_pushstring(L, value);
  lua_setfield(L, -2, field);
}

void SetNumber(lua_State* L, const char* field, int value) {
  lua_pushinteger(L, value);
  lua_setfield(L, -2, field);
}

// What lua_getinfo pushed on L1, into the table on top of L.
void MoveField(lua_State* L, lua_State* L1, const char* field) {
  if (L == L1) {
    lua_pushvalue(L, -2);
    lua_remove(L, -3);
  } else {
    lua_xmove(L1, L, 1);
  }
  lua_setfield(L, -2, field);
}

int GetInfo(lua_State* L) {
  int arg;
  lua_State* L1 = ThreadArg(L, &arg);
  const char* options = luaL_optstring(L, arg + 2, "flnSu");
  if (std::strspn(options, kInfoOptions) != std::strlen(options)) return luaL_argerror(L, arg + 2, "invalid option");
  if (!lua_checkstack(L1, 3)) return luaL_error(L, "stack overflow");
  lua_Debug ar;
  bool byLevel = lua_isnumber(L, arg + 1);
  if (byLevel) {
    if (!GetLevel(L1, WholeArg(L, arg + 1), &ar)) {
      lua_pushnil(L);  // no such level
      return 1;
    }
  } else if (lua_isfunction(L, arg + 1)) {
    lua_pushfstring(L, ">%s", options);
    options = lua_tostring(L, -1);
    lua_pushvalue(L, arg + 1);
    lua_xmove(L, L1, 1);
  } else {
    return luaL_argerror(L, arg + 1, "function or level expected");
  }
  lua_getinfo(L1, options, &ar);
  lua_createtable(L, 0, 2);
  if (std::strchr(options, 'S')) {
    SetText(L, "source", ar.source);
    SetText(L, "short_src", ar.short_src);
    SetNumber(L, "linedefined", ar.linedefined);
    SetNumber(L, "lastlinedefined", ar.lastlinedefined);
    SetText(L, "what", ar.what);
  }
  if (std::strchr(options, 'l')) SetNumber(L, "currentline", ar.currentline);
  if (std::strchr(options, 'u')) SetNumber(L, "nups", ar.nups);
  if (std::strchr(options, 'n')) {
    SetText(L, "name", ar.name);
    SetText(L, "namewhat", ar.namewhat);
  }
  if (std::strchr(options, 'L')) MoveField(L, L1, "activelines");
  if (std::strchr(options, 'f')) {
    bool hidden = byLevel && lua_iscfunction(L1, L == L1 ? -2 : -1);
    if (!hidden) {
      MoveField(L, L1, "func");
    } else if (L == L1) {
      lua_remove(L, -2);
    } else {
      lua_pop(L1, 1);
    }
  }
  return 1;
}

int GetLocal(lua_State* L) {
  int arg;
  lua_State* L1 = ThreadArg(L, &arg);
  lua_Debug ar;
  if (!GetLevel(L1, WholeArg(L, arg + 1), &ar)) return luaL_argerror(L, arg + 1, "level out of range");
  int n = WholeArg(L, arg + 2);
  if (!IsLuaFrame(L1, &ar) || !lua_checkstack(L1, 1)) {
    lua_pushnil(L);
    return 1;
  }
  const char* name = lua_getlocal(L1, &ar, n);
  if (!name) {
    lua_pushnil(L);
    return 1;
  }
  lua_xmove(L1, L, 1);
  lua_pushstring(L, name);
  lua_pushvalue(L, -2);
  return 2;
}

int GetUpvalue(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  int n = WholeArg(L, 2);
  if (lua_iscfunction(L, 1)) return 0;
  const char* name = lua_getupvalue(L, 1, n);
  if (!name) return 0;
  lua_pushstring(L, name);
  lua_insert(L, -2);
  return 2;
}

// As Lua 5.1's: the message, then the stack from the level (default 1, this function's
// caller, or 0 in another thread); a message that is no text is given back as it is.
int Traceback(lua_State* L) {
  int arg;
  lua_State* L1 = ThreadArg(L, &arg);
  int level = L == L1 ? 1 : 0;
  if (lua_isnumber(L, arg + 2)) {
    level = WholeArg(L, arg + 2);
    lua_settop(L, arg + 1);
  }
  luaL_Buffer text;
  if (lua_gettop(L) > arg && !lua_isstring(L, arg + 1)) {
    lua_settop(L, arg + 1);
    return 1;
  }
  std::vector<std::string> lines = level < 0 ? std::vector<std::string>{"stack traceback:"} : StackTraceback(L1, level);
  bool message = lua_gettop(L) > arg;
  luaL_buffinit(L, &text);
  if (message) {
    lua_pushvalue(L, arg + 1);
    luaL_addvalue(&text);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (message || i > 0) luaL_addchar(&text, '\n');
    luaL_addlstring(&text, lines[i].data(), lines[i].size());
  }
  luaL_pushresult(&text);
  return 1;
}

const luaL_Reg kDebugFunctions[] = {
    {"getinfo", Guarded<GetInfo>},
    {"getlocal", Guarded<GetLocal>},
    {"getupvalue", Guarded<GetUpvalue>},
    {"traceback", Guarded<Traceback>},
    {nullptr, nullptr},
};

}  // namespace

int OpenDebug(lua_State* L) {
  OpenLibraryTable(L, "debug", kDebugFunctions);
  return 0;
}

}  // namespace qz
