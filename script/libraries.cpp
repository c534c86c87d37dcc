#include "script/libraries.h"

#include <cstring>
#include <string>

#include "lauxlib.h"
#include "lualib.h"
#include "script/binding.h"
#include "script/debug_output.h"
#include "script/guarded.h"
#include "script/io_library.h"
#include "script/os_library.h"
#include "script/qz_library.h"
#include "script/require.h"
#include "script/runaway_guard.h"
#include "script/script_loader.h"

namespace qz {
namespace {

// print, as Lua's, but its line goes to the debug output.
// The line is built in Lua's heap, under the script's memory cap.
int Print(lua_State* L) {
  int n = lua_gettop(L);
  lua_getglobal(L, "tostring");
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
    if (std::strlen(text) < length) {  // each piece ends at its first zero byte, as it always did
      lua_pushstring(L, text);
      lua_replace(L, -2);
    }
    luaL_addvalue(&line);
  }
  luaL_pushresult(&line);
  std::size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  WriteDebugLine(std::string_view(text, length));
  return 0;
}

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
  RunawayGuard::Look(L);  // a C function as the reader may give pieces for ever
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

// Lua's own coroutine.resume and coroutine.wrap, the same functions in every state.
lua_CFunction luaResume = nullptr;
lua_CFunction luaWrap = nullptr;

// The stop in a coroutine is its resumer's at once: a resumer keeps its own count hook,
// which would let it run on for a thousand instructions.
int Resume(lua_State* L) {
  int results = luaResume(L);
  RunawayGuard::RaiseIfStopped(L);
  return results;
}

// The coroutine's error reaches this thread's handler as it would through Lua's own
// wrap; the stop reaches no handler.
int CallWrapped(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
  RunawayGuard::RaiseIfStopped(L);
  if (status == LUA_ERRRUN) return lua_error(L);
  if (status != 0) RaiseError(L, status);
  return lua_gettop(L);
}

int Wrap(lua_State* L) {
  luaWrap(L);  // Lua's function that resumes the new coroutine
  lua_pushcclosure(L, Guarded<CallWrapped>, 1);
  return 1;
}

void SetGlobal(lua_State* L, const char* name, lua_CFunction function) {
  if (function) lua_pushcfunction(L, function); else lua_pushnil(L);
  lua_setglobal(L, name);
}

// Takes Lua's function from the table on top and puts ours in its place.
lua_CFunction Replace(lua_State* L, const char* name, lua_CFunction function) {
  lua_getfield(L, -1, name);
  lua_CFunction own = lua_tocfunction(L, -1);
  lua_pop(L, 1);
  lua_pushcfunction(L, function);
  lua_setfield(L, -2, name);
  return own;
}

int OpenBase(lua_State* L) {
  lua_pushcfunction(L, luaopen_base);
  lua_call(L, 0, 0);
  SetGlobal(L, "dofile", nullptr);  // they read files
  SetGlobal(L, "loadfile", nullptr);
  SetGlobal(L, "load", Guarded<Load>);
  SetGlobal(L, "loadstring", Guarded<LoadString>);
  SetGlobal(L, "print", Guarded<Print>);
  lua_getglobal(L, "coroutine");
  luaResume = Replace(L, "resume", Guarded<Resume>);
  luaWrap = Replace(L, "wrap", Guarded<Wrap>);
  lua_pop(L, 1);
  return 0;
}

const ScriptLibrary* FindLibrary(const std::string& name) {
  for (const ScriptLibrary& library : kScriptLibraries) {
    if (name == library.name) return &library;
  }
  return nullptr;
}

bool HasWord(const char* words, const std::string& word) {
  std::string padded = std::string(" ") + words + " ";
  return padded.find(" " + word + " ") != std::string::npos;
}

// The global that Lua's message "attempt to VERB global 'NAME' (a nil value)" names, or "".
std::string NilGlobal(const std::string& message, const std::string& verb) {
  const std::string lead = "attempt to " + verb + " global '";
  std::size_t start = message.find(lead);
  if (start == std::string::npos) return "";
  start += lead.size();
  std::size_t end = message.find("' (a nil value)", start);
  return end == std::string::npos ? "" : message.substr(start, end - start);
}

}  // namespace

const ScriptLibrary kScriptLibraries[8] = {
    {"base", OpenBase,
     "assert collectgarbage error gcinfo getfenv getmetatable ipairs load loadstring newproxy next "
     "pairs pcall print rawequal rawget rawset select setfenv setmetatable tonumber tostring type "
     "unpack xpcall _G _VERSION coroutine"},
    {"string", luaopen_string, "string"},
    {"table", luaopen_table, "table"},
    {"math", luaopen_math, "math"},
    {"package", OpenPackage, "require package"},
    {"os", OpenOs, "os"},
    {"io", OpenIo, "io"},
    {"qz", OpenQzLibrary, "qz"},  // the editor
};

bool IsScriptLibrary(const std::string& name) { return FindLibrary(name) != nullptr; }

std::string ScriptLibraryNames() {
  std::string names;
  for (const ScriptLibrary& library : kScriptLibraries)
    names += (names.empty() ? "" : " ") + std::string(library.name);
  return names;
}

void OpenScriptLibraries(lua_State* L, const std::vector<std::string>& names,
                         const std::string& scriptPath) {
  for (const std::string& name : names) {
    const ScriptLibrary* library = FindLibrary(name);
    if (!library) continue;
    lua_pushcfunction(L, library->open);
    lua_pushstring(L, library->name);
    lua_pushstring(L, scriptPath.c_str());
    lua_call(L, 2, 0);
  }
}

void EndScriptLibraries(lua_State* L) { EndIo(L); }

std::string LibraryHint(const std::string& message) {
  struct Kind {
    const char* verb;
    const char* lead;
    const char* tail;
  };
  static const Kind kKinds[] = {
      {"index", "This library opens with the first line `#!qzlua ", "`."},
      {"call", "This function opens with `#!qzlua ", "`."},
  };
  for (const Kind& kind : kKinds) {
    std::string global = NilGlobal(message, kind.verb);
    if (global.empty()) continue;
    for (const ScriptLibrary& library : kScriptLibraries) {
      if (HasWord(library.globals, global)) return kind.lead + std::string(library.name) + kind.tail;
    }
  }
  return "";
}

}  // namespace qz
