#include "script/libraries/io_library.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "lauxlib.h"
#include "lualib.h"
#include "platform/system.h"
#include "script/engine/binding.h"
#include "script/engine/debug_output.h"
#include "script/engine/device_names.h"
#include "script/engine/guarded.h"
#include "script/libraries/console.h"

namespace qz {
namespace {

const AddressKey kPendingKey{};  // the standard output's text after its last line break
const AddressKey kFilesKey{};    // the files the script opened, as keys of a weak table
const AddressKey kEndedKey{};    // true once the run has ended

constexpr char kNotOnDisk[] = "not a file on disk";
constexpr char kRunEnded[] = "no file opens once the run has ended";

// The upvalues of each wrapper below.
const int kOriginal = lua_upvalueindex(1);  // Lua's own function, with its environment
const int kCurrent = lua_upvalueindex(2);   // io.input or io.output; nil for the files' methods

bool RunHasEnded(lua_State* L) {
  PushRegistryValue(L, kEndedKey);
  bool ended = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  return ended;
}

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
// as it is finished, the rest kept for the next write or the run's end. Once the run has
// ended (a finalizer run as the state closes), nothing is kept: no end is left to write it.
int WriteToDebugOutput(lua_State* L, int first) {
  std::string line = Pending(L);
  for (int i = first, n = lua_gettop(L); i <= n; ++i) {
    std::size_t size = 0;
    const char* bytes = luaL_checklstring(L, i, &size);
    AddOutput(&line, bytes, size);
    AddConsoleOutput(std::string_view(bytes, size));
  }
  if (RunHasEnded(L)) {
    if (!line.empty()) WriteOutputLine(line);
  } else {
    lua_pushlstring(L, line.data(), line.size());
    SetRegistryValue(L, kPendingKey);
  }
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

// The C stream of the file at index; null for a closed file or any other value.
std::FILE* StreamOf(lua_State* L, int index) {
  return IsFile(L, index) ? *static_cast<std::FILE**>(lua_touserdata(L, index)) : nullptr;
}

bool IsStandardStream(std::FILE* stream) { return stream == stdin || stream == stdout || stream == stderr; }

void KeepIfFile(lua_State* L, int index) {
  if (!IsFile(L, index)) return;
  PushRegistryValue(L, kFilesKey);
  lua_pushvalue(L, index);
  lua_rawget(L, -2);
  bool kept = !lua_isnil(L, -1);  // with its buffer, maybe: that stays
  lua_pop(L, 1);
  if (!kept) {
    lua_pushvalue(L, index);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
  }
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

// Why the name at index opens no file, or null: a finalizer run as the state closes would
// leave its file open and unwritten; and a device (script/engine/device_names.h) may never
// answer its open or its read.
const char* RefusedName(lua_State* L, int index) {
  if (RunHasEnded(L)) return kRunEnded;
  if (lua_isstring(L, index) && PathNamesDevice(lua_tostring(L, index))) return kNotOnDisk;
  return nullptr;
}

// The library's own opens raise their failures as argument errors.
void RaiseIfRefused(lua_State* L, int index) {
  const char* refused = RefusedName(L, index);
  if (refused == kNotOnDisk) luaL_argerror(L, index, "a device, not a file on disk");
  if (refused) luaL_argerror(L, index, refused);
}

// A name that passed may still open a device (a link, a name the rule does not know): the
// open's handle tells, as the script loader asks it. Such a file is closed again at once.
bool ClosedIfNoDiskFile(lua_State* L, int index) {
  std::FILE* stream = StreamOf(L, index);
  if (!stream || sys::IsDiskStream(stream)) return false;
  std::fclose(stream);
  *static_cast<std::FILE**>(lua_touserdata(L, index)) = nullptr;
  return true;
}

// The Windows C runtime ends the process on a mode or a buffer size it does not take, so
// both are checked before it sees them: a mode as Lua 5.2 checks it ("r", "w" or "a", then
// "+" or not, then any "b"), a size of a buffer from 2 bytes up.
bool IsOpenMode(const char* mode) {
  if (!*mode || !std::strchr("rwa", *mode++)) return false;
  if (*mode == '+') ++mode;
  return std::strspn(mode, "b") == std::strlen(mode);
}

// Fails as io.open fails: nil and the reason.
int CheckedOpen(lua_State* L) {
  luaL_checkstring(L, 1);
  luaL_argcheck(L, IsOpenMode(luaL_optstring(L, 2, "r")), 2, "invalid mode");
  const char* refused = RefusedName(L, 1);
  if (!refused) {
    int results = Original(L);
    if (!ClosedIfNoDiskFile(L, lua_gettop(L) - results + 1)) return KeepFiles(L, results);
    refused = kNotOnDisk;
  }
  lua_pushnil(L);
  lua_pushfstring(L, "%s: %s", lua_tostring(L, 1), refused);
  return 2;
}

int CheckedTmpfile(lua_State* L) {
  if (RunHasEnded(L)) return luaL_error(L, kRunEnded);
  return KeepFiles(L, Original(L));
}

// Puts the default file back that io.input or io.output replaced with `file`: the library
// keeps both in its environment, which the wrapper shares.
void RestoreDefault(lua_State* L, int before, int file) {
  for (int slot = 1; slot <= 2; ++slot) {
    lua_rawgeti(L, LUA_ENVIRONINDEX, slot);
    bool replaced = lua_rawequal(L, -1, file) != 0;
    lua_pop(L, 1);
    if (!replaced) continue;
    lua_pushvalue(L, before);
    lua_rawseti(L, LUA_ENVIRONINDEX, slot);
  }
}

// io.input(name) and io.output(name) open the file and make it the default; one that is no
// file on disk leaves the default as it was.
int CheckedDefault(lua_State* L) {
  if (!lua_isstring(L, 1)) return KeepFiles(L, Original(L));  // a file, or the default asked
  RaiseIfRefused(L, 1);
  lua_settop(L, 1);
  lua_pushvalue(L, kOriginal);
  lua_call(L, 0, 1);  // the default before, at 2
  int results = Original(L);
  if (ClosedIfNoDiskFile(L, -1)) {
    RestoreDefault(L, 2, lua_gettop(L));
    luaL_argerror(L, 1, "a device, not a file on disk");
  }
  return KeepFiles(L, results);
}

// The C stream that the call would use: its first argument's, for a method; that of the
// default io.input or io.output gives, for the library's functions.
std::FILE* StreamInUse(lua_State* L) {
  if (lua_isnil(L, kCurrent)) return StreamOf(L, 1);
  lua_pushvalue(L, kCurrent);
  lua_call(L, 0, 1);
  std::FILE* stream = StreamOf(L, -1);
  lua_pop(L, 1);
  return stream;
}

// The standard output and the standard error both go to the debug output.
int DebugWriteOr(lua_State* L) {
  std::FILE* stream = StreamInUse(L);
  if (stream != stdout && stream != stderr) return Original(L);
  return WriteToDebugOutput(L, lua_isnil(L, kCurrent) ? 2 : 1);
}

int NoInputOr(lua_State* L) { return StreamInUse(L) == stdin ? NoLine(L) : Original(L); }

// io.lines with a file name opens that file; without one it reads the default input.
int NoLinesOr(lua_State* L) {
  bool opens = !lua_isnil(L, kCurrent) && !lua_isnoneornil(L, 1);
  if (!opens) return StreamInUse(L) == stdin ? NoLines(L) : KeepFiles(L, Original(L));
  RaiseIfRefused(L, 1);
  int results = Original(L);
  lua_getupvalue(L, -1, 1);  // the iterator's file
  if (ClosedIfNoDiskFile(L, -1)) luaL_argerror(L, 1, "a device, not a file on disk");
  lua_pop(L, 1);
  return KeepFiles(L, results);
}

// As Lua's own setvbuf, but the buffer is a userdata, in the script's heap and under its
// memory cap, kept beside the file in the table of files for as long as the file lives: the
// C runtime would take it from the host's heap, outside the cap, as large as a script asks. The
// standard handles keep theirs: they outlive the run, and their writes go elsewhere.
int SetvbufInScriptHeap(lua_State* L) {
  static const char* const kModeNames[] = {"no", "full", "line", nullptr};
  static const int kModes[] = {_IONBF, _IOFBF, _IOLBF};
  auto** file = static_cast<std::FILE**>(luaL_checkudata(L, 1, LUA_FILEHANDLE));
  if (!*file) return luaL_error(L, "attempt to use a closed file");
  int mode = kModes[luaL_checkoption(L, 2, nullptr, kModeNames)];
  lua_Integer size = luaL_optinteger(L, 3, LUAL_BUFFERSIZE);
  luaL_argcheck(L, mode == _IONBF || (size >= 2 && size <= INT_MAX), 3, "buffer size out of range");
  if (IsStandardStream(*file)) {
    lua_pushboolean(L, 1);
    return 1;
  }
  KeepIfFile(L, 1);  // so that setting its buffer below needs no memory
  lua_settop(L, 1);
  PushRegistryValue(L, kFilesKey);  // 2
  lua_pushvalue(L, 1);
  lua_rawget(L, 2);  // 3: the buffer in use, kept until the runtime has let go of it
  char* buffer = mode == _IONBF ? nullptr : static_cast<char*>(lua_newuserdata(L, static_cast<std::size_t>(size)));
  if (!buffer) lua_pushboolean(L, 1);
  lua_pushvalue(L, 1);
  lua_pushvalue(L, 4);
  lua_rawset(L, 2);
  bool set = std::setvbuf(*file, buffer, mode, static_cast<std::size_t>(size)) == 0;
  if (!set) {  // the old buffer is still the runtime's
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_rawset(L, 2);
  }
  lua_pushboolean(L, set);
  return 1;
}

// The stack of OpenIo, from which the wrappers are made.
enum Slot { kNone = 0, kIo, kMethods, kInput, kOutput };

// table[name] becomes `wrapper` over the old value, with the slot `current` as its second
// upvalue (nil for kNone).
struct Wrapping {
  Slot table;
  const char* name;
  lua_CFunction wrapper;
  Slot current;
};

const Wrapping kWrappings[] = {
    {kIo, "write", Guarded<DebugWriteOr>, kOutput},
    {kIo, "read", Guarded<NoInputOr>, kInput},
    {kIo, "lines", Guarded<NoLinesOr>, kInput},
    {kIo, "open", Guarded<CheckedOpen>, kNone},
    {kIo, "input", Guarded<CheckedDefault>, kNone},
    {kIo, "output", Guarded<CheckedDefault>, kNone},
    {kIo, "tmpfile", Guarded<CheckedTmpfile>, kNone},
    {kMethods, "write", Guarded<DebugWriteOr>, kNone},
    {kMethods, "read", Guarded<NoInputOr>, kNone},
    {kMethods, "lines", Guarded<NoLinesOr>, kNone},
};

void Wrap(lua_State* L, const Wrapping& w) {
  lua_getfield(L, w.table, w.name);
  if (w.current == kNone) lua_pushnil(L);
  else lua_pushvalue(L, w.current);
  lua_pushcclosure(L, w.wrapper, 2);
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
  lua_getfield(L, kIo, "input");
  lua_getfield(L, kIo, "output");
  for (const Wrapping& wrapping : kWrappings) Wrap(L, wrapping);
  lua_pushcfunction(L, Guarded<SetvbufInScriptHeap>);
  lua_setfield(L, kMethods, "setvbuf");
  lua_pushboolean(L, 0);
  lua_setfield(L, kMethods, "__metatable");  // a script cannot take __gc, and a file's close, away
  KeepFilesTable(L);
  lua_pushboolean(L, 0);
  SetRegistryValue(L, kEndedKey);  // made here, so that EndIo sets it with no memory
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
  PushRegistryValue(L, kEndedKey);
  bool opened = lua_isboolean(L, -1);
  lua_pop(L, 1);
  if (opened) {
    lua_pushboolean(L, 1);
    SetRegistryValue(L, kEndedKey);
  }

  PushRegistryValue(L, kFilesKey);
  if (lua_istable(L, -1)) {
    for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
      auto** file = static_cast<std::FILE**>(lua_touserdata(L, -2));
      if (file && *file && !IsStandardStream(*file)) {
        std::fclose(*file);
        *file = nullptr;  // as io.close leaves it: the collector closes it no more
      }
    }
  }
  lua_pop(L, 1);
}

}  // namespace qz
