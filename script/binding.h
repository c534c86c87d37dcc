// The thin layer between the plug-in and Lua: installing globals, running
// chunks and files, and reading the arguments of a script function.
//
// Code that works the Lua stack follows Lua's own naming; the rest follows ours.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lauxlib.h"
#include "lua.h"

namespace qz {

// Result codes of RunChunk and RunFile, numbered as the plug-in has always reported them.
enum ResultCode : int {
  kRunOk = 0,
  kRunError = 1,      // error while running
  kFileError = 2,     // file missing or unreadable
  kSyntaxError = 3,
  kMemoryError = 4,
  kHandlerError = 5,  // error in the error handler
};

void RegisterFunction(lua_State* L, const std::string& name, lua_CFunction function);
int RunChunk(lua_State* L, const std::string& source);
// The file's call runs with the message handler at that stack index (0: none). A failure
// leaves Lua's message on top of the stack.
int RunFile(lua_State* L, const std::string& path, int messageHandler = 0);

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

// The nine, each Guarded (script/guarded.h), in their order; a {nullptr, nullptr} row ends it.
extern const luaL_Reg kScriptFunctions[10];

// Each row as a global, in order.
void RegisterFunctions(lua_State* L, const luaL_Reg* rows);
void InstallScriptFunctions(lua_State* L);

}  // namespace qz
