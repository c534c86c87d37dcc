#include "script/engine/binding.h"

#include <cmath>
#include <cstdlib>

#include "lauxlib.h"
#include "ldo.h"
#include "script/engine/script_loader.h"

namespace qz {
namespace {

// Lua 5.1 numbers its load and run errors differently from the codes we report.
int ToResultCode(int status) {
  switch (status) {
    case 0: return kRunOk;
    case LUA_ERRRUN: return kRunError;
    case LUA_ERRFILE: return kFileError;
    case LUA_ERRSYNTAX: return kSyntaxError;
    case LUA_ERRMEM: return kMemoryError;
    case LUA_ERRERR: return kHandlerError;
    default: return status;
  }
}

// What cannot be loaded is a syntax error, whatever Lua's status: the parser raises some
// limits ("constant table overflow") as run errors. Only a file unread and memory run out
// are told apart.
int LoadResultCode(int status) {
  switch (status) {
    case LUA_ERRFILE: return kFileError;
    case LUA_ERRMEM: return kMemoryError;
    default: return kSyntaxError;
  }
}

int CallLoaded(lua_State* L, int loadStatus, int messageHandler) {
  if (loadStatus != 0) return LoadResultCode(loadStatus);
  return ToResultCode(lua_pcall(L, 0, LUA_MULTRET, messageHandler));
}

void SetFunction(lua_State* L, int table, const char* name, lua_CFunction function) {
  lua_pushcclosure(L, function, 0);
  lua_pushstring(L, name);
  lua_insert(L, -2);
  lua_settable(L, table);
}

}  // namespace

void RegisterFunction(lua_State* L, const char* name, lua_CFunction function) {
  SetFunction(L, LUA_GLOBALSINDEX, name, function);
}

void RegisterFunctions(lua_State* L, int table, const luaL_Reg* rows) {
  if (table < 0 && table > LUA_REGISTRYINDEX) table = lua_gettop(L) + table + 1;  // fixed as we push
  for (const luaL_Reg* row = rows; row->name; ++row) SetFunction(L, table, row->name, row->func);
}

void OpenLibraryTable(lua_State* L, const char* name, const luaL_Reg* rows) {
  luaL_findtable(L, LUA_REGISTRYINDEX, "_LOADED", 1);
  lua_newtable(L);
  RegisterFunctions(L, -1, rows);
  lua_pushvalue(L, -1);
  lua_setfield(L, -3, name);
  lua_pushvalue(L, -1);
  lua_setglobal(L, name);
  lua_remove(L, -2);  // _LOADED
}

int RunChunk(lua_State* L, const char* source) {
  return CallLoaded(L, luaL_loadbuffer(L, source, std::char_traits<char>::length(source), source), 0);
}

int RunChunk(lua_State* L, const std::string& source) { return RunChunk(L, source.c_str()); }

int RunFile(lua_State* L, const std::string& path, int messageHandler, WordOpener open) {
  std::string_view libraryLine;
  int status = LoadScript(L, path, open ? &libraryLine : nullptr);
  if (status == 0 && open) {
    status = open(L, libraryLine, path);
    if (status != 0) lua_remove(L, -2);  // the chunk, below the message
    lua_remove(L, -2);                   // the line, below both
  }
  return CallLoaded(L, status, messageHandler);
}

std::string ArgText(lua_State* L, int index) {
  if (!lua_isstring(L, index)) return std::string();  // nil, booleans, tables, ...
  size_t length = 0;
  const char* text = lua_tolstring(L, index, &length);
  return length ? std::string(text, length) : std::string();
}

const char* ArgTextInPlace(lua_State* L, int index) {
  return lua_isstring(L, index) ? lua_tostring(L, index) : "";
}

std::string_view PushJoinedArgTexts(lua_State* L, int n, std::string_view separator) {
  if (n == 1 && lua_type(L, 1) == LUA_TSTRING) {
    lua_pushvalue(L, 1);  // one text is its own join: no copy
  } else {
    luaL_Buffer joined;
    luaL_buffinit(L, &joined);
    for (int i = 1; i <= n; ++i) {
      if (i > 1) luaL_addlstring(&joined, separator.data(), separator.size());
      if (!lua_isstring(L, i)) continue;  // nil, booleans, tables, ...: the empty text
      lua_pushvalue(L, i);
      luaL_addvalue(&joined);
    }
    luaL_pushresult(&joined);
  }
  std::size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  return std::string_view(text, length);
}

std::int32_t NumberToWrappedInteger(lua_Number value) {
  lua_Number rounded = std::rint(value);
  if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) return 0;
  auto wide = static_cast<std::int64_t>(rounded);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

std::int32_t ArgWrappedInteger(lua_State* L, int index) {
  return NumberToWrappedInteger(lua_tonumber(L, index));
}

void PushText(lua_State* L, const std::string& text) { lua_pushstring(L, text.c_str()); }

void RaiseError(lua_State* L, int status) {
  luaD_throw(L, status);
  std::abort();  // not reached: luaD_throw throws, or with no protected call ends the process
}

void PushRegistryValue(lua_State* L, const AddressKey& key) {
  PushKey(L, key);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

void SetRegistryValue(lua_State* L, const AddressKey& key) {
  PushKey(L, key);
  lua_insert(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace qz
