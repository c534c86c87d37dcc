#include "script/libraries/io_library.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "lauxlib.h"
#include "lualib.h"
#include "script/engine/binding.h"
#include "script/engine/debug_output.h"
#include "script/engine/device_names.h"
#include "script/engine/guarded.h"
#include "script/libraries/console.h"

namespace qz {
namespace {

const AddressKey kPendingKey{};  // the standard output's text after its last line break
const AddressKey kFilesKey{};    // the files the script opened, as keys of a weak table

// The upvalues of each wrapper below.
const int kOriginal = lua_upvalueindex(1);  // Lua's own function, with its environment
const int kStandard = lua_upvalueindex(2);  // the standard handle it stands in for
const int kCurrent = lua_upvalueindex(3);   // io.input or io.output; nil for the files' methods

std::string Pending(lua_State* L) {
  PushRegistryValue(L, kPendingKey);
  std::size_t size = 0;
  const char* text = lua_tolstring(L, -1, &size);
  std::string pending = text ? std::string(text, size) : std::string();
  lua_pop(L, 1);
  return pending;
}

void WriteOutputLine(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();  // a CR LF ends the line too
  WriteDebugLine(line);
}

// Adds the bytes to the unfinished line: a line break writes it, and a line that grows
// past the longest size is written in pieces. The bytes are not copied whole, however many.
void AddOutput(std::string* line, const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\n') {
      WriteOutputLine(*line);
      line->clear();
      continue;
    }
    if (line->size() == kLongestOutputLine) {
      WriteDebugLine(*line);
      line->clear();
    }
    line->push_back(bytes[i]);
  }
}

// The arguments from `first` on, as io.write takes them, to the debug output: each line
// as it is finished, the rest kept for the next write or the run's end.
int WriteToDebugOutput(lua_State* L, int first) {
  std::string line = Pending(L);
  for (int i = first, n = lua_gettop(L); i <= n; ++i) {
    std::size_t size = 0;
    const char* bytes = luaL_checklstring(L, i, &size);
    AddOutput(&line, bytes, size);
    AddConsoleOutput(std::string_view(bytes, size));
  }
  lua_pushlstring(L, line.data(), line.size());
  SetRegistryValue(L, kPendingKey);
  lua_pushboolean(L, 1);
  return 1;
}

int NoLine(lua_State* L) {
  lua_pushnil(L);
  return 1;
}

int NoLines(lua_State* L) {
  lua_pushcfunction(L, Guarded<NoLine>);
  return 1;
}

bool IsFile(lua_State* L, int index) {
  if (!lua_isuserdata(L, index) || !lua_getmetatable(L, index)) return false;
  luaL_getmetatable(L, LUA_FILEHANDLE);
  bool file = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return file;
}

void KeepIfFile(lua_State* L, int index) {
  if (!IsFile(L, index)) return;
  PushRegistryValue(L, kFilesKey);
  lua_pushvalue(L, index);
  lua_pushboolean(L, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

// Each wrapper has its original's environment and runs the original in its own call rather
// than calling it: so the original finds the io library's defaults, and its errors name the
// function and the script's line as Lua's own do.
int Original(lua_State* L) { return lua_tocfunction(L, kOriginal)(L); }

// Keeps every file among the top `results` values, also one that a resulting function
// holds (io.lines' iterator); gives `results`.
int KeepFiles(lua_State* L, int results) {
  for (int i = lua_gettop(L) - results + 1, top = lua_gettop(L); i <= top; ++i) {
    KeepIfFile(L, i);
    if (lua_iscfunction(L, i) && lua_getupvalue(L, i, 1)) {
      KeepIfFile(L, lua_gettop(L));
      lua_pop(L, 1);
    }
  }
  return results;
}

// A name that opens a device (script/engine/device_names.h) opens nothing: its open or read may
// never end.
bool NamesDevice(lua_State* L, int index) {
  return lua_type(L, index) == LUA_TSTRING && PathNamesDevice(lua_tostring(L, index));
}

int KeepingFiles(lua_State* L) {
  if (NamesDevice(L, 1)) return luaL_argerror(L, 1, "a device, not a file on disk");
  return KeepFiles(L, Original(L));
}

// The Windows C runtime ends the process on a mode or a buffer size it does not take, so
// both are checked before it sees them: a mode as Lua 5.2 checks it ("r", "w" or "a", then
// "+" or not, then any "b"), a size of a buffer from 2 bytes up.
bool IsOpenMode(const char* mode) {
  if (!*mode || !std::strchr("rwa", *mode++)) return false;
  if (*mode == '+') ++mode;
  return std::strspn(mode, "b") == std::strlen(mode);
}

int CheckedOpen(lua_State* L) {
  luaL_argcheck(L, IsOpenMode(luaL_optstring(L, 2, "r")), 2, "invalid mode");
  if (NamesDevice(L, 1)) {  // fails as io.open fails: nil and the reason
    lua_pushnil(L);
    lua_pushfstring(L, "%s: not a file on disk", lua_tostring(L, 1));
    return 2;
  }
  return KeepingFiles(L);
}

int CheckedSetvbuf(lua_State* L) {
  bool buffered = std::strcmp(luaL_checkstring(L, 2), "no") != 0;
  lua_Integer size = luaL_optinteger(L, 3, LUAL_BUFFERSIZE);
  luaL_argcheck(L, !buffered || (size >= 2 && size <= INT_MAX), 3, "buffer size out of range");
  return Original(L);
}

// Whether the file that the call would use is the standard handle: its first argument,
// for a method; the default that io.input or io.output gives, for the library's functions.
bool UsesStandardHandle(lua_State* L) {
  if (lua_isnil(L, kCurrent)) return lua_rawequal(L, 1, kStandard) != 0;
  lua_pushvalue(L, kCurrent);
  lua_call(L, 0, 1);
  bool standard = lua_rawequal(L, -1, kStandard) != 0;
  lua_pop(L, 1);
  return standard;
}

int DebugWriteOr(lua_State* L) {
  if (!UsesStandardHandle(L)) return Original(L);
  return WriteToDebugOutput(L, lua_isnil(L, kCurrent) ? 2 : 1);
}

int NoInputOr(lua_State* L) { return UsesStandardHandle(L) ? NoLine(L) : Original(L); }

// io.lines with a file name opens that file; without one it reads the default input.
int NoLinesOr(lua_State* L) {
  bool standard = lua_isnil(L, kCurrent) || lua_isnoneornil(L, 1);
  return standard && UsesStandardHandle(L) ? NoLines(L) : KeepingFiles(L);
}

// The stack of OpenIo, from which the wrappers are made.
enum Slot { kNone = 0, kIo, kMethods, kStdin, kStdout, kInput, kOutput };

// table[name] becomes `wrapper` over the old value, with the slots `standard` and `current`
// as its upvalues (nil for kNone).
struct Wrapping {
  Slot table;
  const char* name;
  lua_CFunction wrapper;
  Slot standard, current;
};

const Wrapping kWrappings[] = {
    {kIo, "write", Guarded<DebugWriteOr>, kStdout, kOutput},
    {kIo, "read", Guarded<NoInputOr>, kStdin, kInput},
    {kIo, "lines", Guarded<NoLinesOr>, kStdin, kInput},
    {kIo, "open", Guarded<CheckedOpen>, kNone, kNone},
    {kIo, "input", Guarded<KeepingFiles>, kNone, kNone},
    {kIo, "output", Guarded<KeepingFiles>, kNone, kNone},
    {kIo, "tmpfile", Guarded<KeepingFiles>, kNone, kNone},
    {kMethods, "write", Guarded<DebugWriteOr>, kStdout, kNone},
    {kMethods, "read", Guarded<NoInputOr>, kStdin, kNone},
    {kMethods, "lines", Guarded<NoLinesOr>, kStdin, kNone},
    {kMethods, "setvbuf", Guarded<CheckedSetvbuf>, kNone, kNone},
};

void PushSlot(lua_State* L, Slot slot) {
  if (slot == kNone) lua_pushnil(L);
  else lua_pushvalue(L, slot);
}

void Wrap(lua_State* L, const Wrapping& w) {
  lua_getfield(L, w.table, w.name);
  PushSlot(L, w.standard);
  PushSlot(L, w.current);
  lua_pushcclosure(L, w.wrapper, 3);
  lua_getupvalue(L, -1, 1);
  lua_getfenv(L, -1);
  lua_setfenv(L, -3);
  lua_pop(L, 1);
  lua_setfield(L, w.table, w.name);
}

void KeepFilesTable(lua_State* L) {
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_pushliteral(L, "k");
  lua_setfield(L, -2, "__mode");  // a file the script drops is still closed by the collector
  lua_setmetatable(L, -2);
  SetRegistryValue(L, kFilesKey);
}

}  // namespace

int OpenIo(lua_State* L) {
  lua_settop(L, 0);
  lua_pushcfunction(L, luaopen_io);       // as its own call: it sets its own environment
  lua_call(L, 0, 1);                      // kIo
  luaL_getmetatable(L, LUA_FILEHANDLE);   // kMethods
  lua_getfield(L, kIo, "stdin");
  lua_getfield(L, kIo, "stdout");
  lua_getfield(L, kIo, "input");
  lua_getfield(L, kIo, "output");
  for (const Wrapping& wrapping : kWrappings) Wrap(L, wrapping);
  KeepFilesTable(L);
  lua_pushnil(L);
  lua_setfield(L, kIo, "popen");  // no other programs
  return 0;
}

void EndIo(lua_State* L) {
  PushRegistryValue(L, kPendingKey);
  std::size_t size = 0;
  const char* text = lua_tolstring(L, -1, &size);
  if (text && size > 0) WriteOutputLine(std::string(text, size));
  lua_pop(L, 1);
  if (text) {
    lua_pushnil(L);
    SetRegistryValue(L, kPendingKey);  // a key already there needs no memory
  }

  PushRegistryValue(L, kFilesKey);
  if (lua_istable(L, -1)) {
    for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
      auto** file = static_cast<std::FILE**>(lua_touserdata(L, -2));
      if (file && *file && *file != stdin && *file != stdout && *file != stderr) {
        std::fclose(*file);
        *file = nullptr;  // as io.close leaves it: the collector closes it no more
      }
    }
  }
  lua_pop(L, 1);
}

}  // namespace qz
