#include "script/libraries/base_library.h"

#include <cstring>
#include <string_view>

#include "lauxlib.h"
#include "lualib.h"
#include "script/engine/binding.h"
#include "script/engine/debug_output.h"
#include "script/engine/guarded.h"
#include "script/engine/runaway_guard.h"
#include "script/engine/script_loader.h"
#include "script/libraries/console.h"

namespace qz {
namespace {

// Lua's tostring, for a print without base's: a __tostring metamethod, else by type.
int ToString(lua_State* L) {
  if (luaL_callmeta(L, 1, "__tostring")) return 1;
  switch (lua_type(L, 1)) {
    case LUA_TNUMBER: lua_pushstring(L, lua_tostring(L, 1)); break;
    case LUA_TSTRING: lua_pushvalue(L, 1); break;
    case LUA_TBOOLEAN: lua_pushstring(L, lua_toboolean(L, 1) ? "true" : "false"); break;
    case LUA_TNIL: lua_pushliteral(L, "nil"); break;
    default: lua_pushfstring(L, "%s: %p", luaL_typename(L, 1), lua_topointer(L, 1)); break;
  }
  return 1;
}

}  // namespace

// As Lua's, but its line goes to the debug output, and to the console's window when the
// script gathers its output. The line is built in Lua's heap, under the script's memory cap.
int Print(lua_State* L) {
  int n = lua_gettop(L);
  lua_getglobal(L, "tostring");  // the script's own, as Lua's print takes it
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    lua_pushcfunction(L, ToString);
  }
  int tostring = n + 1;
  luaL_Buffer line;
  luaL_buffinit(L, &line);
  for (int i = 1; i <= n; ++i) {
    if (i > 1) luaL_addchar(&line, '\t');
    lua_pushvalue(L, tostring);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    if (!text) return luaL_error(L, LUA_QL("tostring") " must return a string to " LUA_QL("print"));
    if (std::strlen(text) < length) {  // each piece ends at its first zero byte, as in Lua 5.0
      lua_pushstring(L, text);
      lua_replace(L, -2);
    }
    luaL_addvalue(&line);
  }
  luaL_pushresult(&line);
  std::size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  WriteDebugLine(std::string_view(text, length));
  AddConsoleOutput(std::string_view(text, length));
  AddConsoleOutput("\n");
  return 0;
}

namespace {

// Lua 5.1 does not verify bytecode, so load and loadstring take text only:
// string.dump and a crafted string must not reach the undumper.
int LoadResult(lua_State* L, int status) {
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);  // nil, then the message
  return 2;
}

int Refused(lua_State* L) {
  lua_pushnil(L);
  lua_pushstring(L, kPrecompiledRefused);
  return 2;
}

int LoadString(lua_State* L) {
  size_t size = 0;
  const char* text = luaL_checklstring(L, 1, &size);
  const char* chunkname = luaL_optstring(L, 2, text);
  if (IsPrecompiled(text, size)) return Refused(L);
  return LoadResult(L, luaL_loadbuffer(L, text, size, chunkname));
}

// load's pieces come from a function, so the first one is looked at as it arrives.
struct PieceReader {
  bool first = true;
  bool binary = false;
};

const char* ReadPiece(lua_State* L, void* data, size_t* size) {
  auto* reader = static_cast<PieceReader*>(data);
  if (reader->binary) return nullptr;  // Lua may ask again after the end
  luaL_checkstack(L, 2, "too many nested functions");
  lua_pushvalue(L, 1);
  lua_call(L, 0, 1);
  LookAtStopwatch(L);  // a C function as the reader may give pieces for ever
  *size = 0;
  if (lua_isnil(L, -1)) return nullptr;
  if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
  lua_replace(L, 3);  // keeps the piece alive while Lua reads it
  const char* piece = lua_tolstring(L, 3, size);
  if (reader->first && *size > 0) {
    reader->first = false;
    if (IsPrecompiled(piece, *size)) {
      reader->binary = true;
      *size = 0;
      return nullptr;  // ends the chunk here; its function is dropped below
    }
  }
  return piece;
}

int Load(lua_State* L) {
  const char* chunkname = luaL_optstring(L, 2, "=(load)");
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_settop(L, 3);  // the function, the name, a slot for the piece being read
  PieceReader reader;
  int status = lua_load(L, ReadPiece, &reader, chunkname);
  if (!reader.binary) return LoadResult(L, status);
  lua_pop(L, 1);  // the empty chunk that ended at the refused piece
  return Refused(L);
}

// Lua's own coroutine.resume and coroutine.create, the same functions in every state.
lua_CFunction luaResume = nullptr;
lua_CFunction luaCreate = nullptr;

// The stop in a coroutine is its resumer's at once: a resumer keeps its own count hook,
// which would let it run on for a thousand instructions.
int Resume(lua_State* L) {
  int results = luaResume(L);
  RaiseIfStopped(L);
  return results;
}

// Why co cannot be resumed from L, as Lua's resume words it; null when it can.
const char* CannotResume(lua_State* L, lua_State* co) {
  if (L == co) return "running";
  switch (lua_status(co)) {
    case LUA_YIELD: return nullptr;
    case 0: {
      lua_Debug frame;
      if (lua_getstack(co, 0, &frame) > 0) return "normal";  // it resumed another
      return lua_gettop(co) == 0 ? "dead" : nullptr;     // else not started yet
    }
    default: return "dead";  // it failed
  }
}

// Lua's own resume of co with the n values on top of L (auxresume in lbaselib.c): what the
// coroutine gave, moved onto L, and how many; -1 with the error on top when it failed.
int ResumeWith(lua_State* L, lua_State* co, int n) {
  const char* cannot = CannotResume(L, co);
  if (!lua_checkstack(co, n)) luaL_error(L, "too many arguments to resume");
  if (cannot) {
    lua_pushfstring(L, "cannot resume %s coroutine", cannot);
    return -1;
  }
  lua_xmove(L, co, n);
  lua_setlevel(L, co);
  int status = lua_resume(co, n);
  if (status != 0 && status != LUA_YIELD) {
    lua_xmove(co, L, 1);
    return -1;
  }
  int results = lua_gettop(co);
  if (!lua_checkstack(L, results + 1)) luaL_error(L, "too many results to resume");
  lua_xmove(co, L, results);
  return results;
}

// The function that coroutine.wrap gives, as Lua's own (auxwrap): its error raised in this
// thread with the caller's position in front; after the stop in it, the stop.
int CallWrapped(lua_State* L) {
  int results = ResumeWith(L, lua_tothread(L, lua_upvalueindex(1)), lua_gettop(L));
  RaiseIfStopped(L);
  if (results >= 0) return results;
  if (lua_isstring(L, -1)) {
    luaL_where(L, 1);
    lua_insert(L, -2);
    lua_concat(L, 2);
  }
  return lua_error(L);
}

int Wrap(lua_State* L) {
  luaCreate(L);  // the new coroutine, of Lua's own
  lua_pushcclosure(L, Guarded<CallWrapped>, 1);
  return 1;
}

const luaL_Reg kOwnGlobals[] = {
    {"load", Guarded<Load>},
    {"loadstring", Guarded<LoadString>},
    {"print", Guarded<Print>},
    {nullptr, nullptr},
};

const luaL_Reg kOwnCoroutineFunctions[] = {
    {"resume", Guarded<Resume>},
    {"wrap", Guarded<Wrap>},
    {nullptr, nullptr},
};

lua_CFunction FieldFunction(lua_State* L, const char* name) {
  lua_getfield(L, -1, name);
  lua_CFunction function = lua_tocfunction(L, -1);
  lua_pop(L, 1);
  return function;
}

}  // namespace

int OpenBase(lua_State* L) {
  lua_pushcfunction(L, luaopen_base);
  lua_call(L, 0, 0);
  for (const char* name : {"dofile", "loadfile"}) {  // they read files
    lua_pushnil(L);
    lua_setglobal(L, name);
  }
  RegisterFunctions(L, LUA_GLOBALSINDEX, kOwnGlobals);
  lua_getglobal(L, "coroutine");
  luaResume = FieldFunction(L, "resume");
  luaCreate = FieldFunction(L, "create");
  RegisterFunctions(L, -1, kOwnCoroutineFunctions);
  lua_pop(L, 1);
  return 0;
}

}  // namespace qz
