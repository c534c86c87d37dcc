// The thin layer between the plug-in and Lua: installing functions, running chunks and
// files, reading the arguments of a script function, and keys of the registry.
//
// Code that works the Lua stack follows Lua's own naming; the rest follows ours.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lauxlib.h"
#include "lua.h"

namespace qz {

// Result codes of RunChunk and RunFile, numbered as Lua 5.0 numbers them, which the box
// and the debug output report.
enum ResultCode : int {
  kRunOk = 0,
  kRunError = 1,      // error while running
  kFileError = 2,     // file missing or unreadable
  kSyntaxError = 3,
  kMemoryError = 4,
  kHandlerError = 5,  // error in the error handler
};

// Sets the global `name` to the function, leaving the stack as it was.
void RegisterFunction(lua_State* L, const char* name, lua_CFunction function);
// The one way every table of functions is installed: each row into the table at `table`
// (LUA_GLOBALSINDEX for globals), in order, as RegisterFunction sets a global. A row of
// nulls ends the rows.
void RegisterFunctions(lua_State* L, int table, const luaL_Reg* rows);
// A library's table of those rows, as Lua's own libraries are made: the global `name` and
// package.loaded[name], so that require gives it too. Leaves the table on top.
void OpenLibraryTable(lua_State* L, const char* name, const luaL_Reg* rows);

// Runs the text up to its first zero byte as a chunk named by that text.
int RunChunk(lua_State* L, const char* source);
int RunChunk(lua_State* L, const std::string& source);

// Opens what the words of a script's `#!qzlua` line name for the script at the path (the
// line's text, empty for a script without one); gives 0, or Lua's status with the message
// on top of the stack.
using WordOpener = int (*)(lua_State* L, std::string_view libraryLine, const std::string& path);
// The file is loaded, its words opened by `open` (none: they are a comment), and its chunk
// called with the message handler at that stack index (0: none). A failure leaves Lua's
// message on top of the stack.
int RunFile(lua_State* L, const std::string& path, int messageHandler = 0, WordOpener open = nullptr);

// The number rules behind the readers.
// The processor's own conversion is the rule: under the plug-in's floating-point state it
// rounds to nearest, ties to even, and a value out of range or NaN gives the "integer
// indefinite", -2147483648. Inline, like ArgInteger and PushInteger: they are most of what
// a call that passes numbers to the host costs beside the least a binding could do.
inline std::int32_t NumberToInteger(lua_Number value) {
#if defined(__SSE2__)
  return _mm_cvtsd_si32(_mm_set_sd(value));
#elif defined(__i386__)
  std::int32_t result;
  __asm__("fistpl %0" : "=m"(result) : "t"(value) : "st");
  return result;
#else
  lua_Number rounded = std::rint(value);  // the current rounding: nearest, ties to even
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return INT32_MIN;  // NaN too
  return static_cast<std::int32_t>(rounded);
#endif
}
std::int32_t NumberToWrappedInteger(lua_Number value);  // nearest even, low 32 bits; out of range: 0

// Argument readers; index counts from 1. None raises a Lua error.
std::string ArgText(lua_State* L, int index);           // non-text values give ""
// ArgText without the copy: Lua's own bytes, valid while the argument is on the stack.
const char* ArgTextInPlace(lua_State* L, int index);
inline std::int32_t ArgInteger(lua_State* L, int index) {  // saturating
  return NumberToInteger(lua_tonumber(L, index));
}
std::int32_t ArgWrappedInteger(lua_State* L, int index);// wraps modulo 2^32

// The texts of arguments 1 to n, as ArgText reads them, joined with separator between them
// and left on top of the stack. They are built in Lua's heap, so under the script's memory
// cap; past it, Lua's memory error is raised. The text stays valid while it is on the stack.
std::string_view PushJoinedArgTexts(lua_State* L, int n, std::string_view separator);

// Results go back as signed 32-bit integers and zero-terminated texts.
inline void PushInteger(lua_State* L, std::int32_t value) {
  lua_pushnumber(L, static_cast<lua_Number>(value));
}
void PushText(lua_State* L, const std::string& text);

// Raises an error of that status as Lua raises its own, so that no message handler runs: the
// message on top of the stack, or none for LUA_ERRMEM, whose message Lua keeps ready.
[[noreturn]] void RaiseError(lua_State* L, int status);

// A registry slot, or a marker value, of one file's own: a static of this type, told apart
// from every other by its address.
struct AddressKey {
  char unused = 0;
};
inline void PushKey(lua_State* L, const AddressKey& key) {
  lua_pushlightuserdata(L, const_cast<AddressKey*>(&key));
}
inline bool IsKey(lua_State* L, int index, const AddressKey& key) {
  return lua_touserdata(L, index) == &key;
}
// registry[key] onto the stack; needs no memory.
void PushRegistryValue(lua_State* L, const AddressKey& key);
// registry[key] = the value on top, which it pops.
void SetRegistryValue(lua_State* L, const AddressKey& key);

}  // namespace qz
