// The thin layer between the plug-in and Lua: installing globals, running
// chunks and files, and reading the arguments of a script function.
//
// Code that works the Lua stack follows Lua's own naming; the rest follows ours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// Argument readers; index counts from 1. Neither raises a Lua error.
std::string ArgText(lua_State* L, int index);           // non-text values give ""
// ArgText without the copy: Lua's own bytes, valid while the argument is on the stack.
const char* ArgTextInPlace(lua_State* L, int index);
std::int32_t ArgInteger(lua_State* L, int index);       // saturating
std::int32_t ArgWrappedInteger(lua_State* L, int index);// wraps modulo 2^32

// The texts of arguments 1 to n, as ArgText reads them, joined with separator between them
// and left on top of the stack. They are built in Lua's heap, so under the script's memory
// cap; past it, Lua's memory error is raised. The text stays valid while it is on the stack.
std::string_view PushJoinedArgTexts(lua_State* L, int n, std::string_view separator);

// The number rules behind the readers.
std::int32_t NumberToInteger(lua_Number value);         // nearest even; out of range: INT32_MIN
std::int32_t NumberToWrappedInteger(lua_Number value);  // nearest even, low 32 bits; out of range: 0

// Results go back as signed 32-bit integers and zero-terminated texts.
void PushInteger(lua_State* L, std::int32_t value);
void PushText(lua_State* L, const std::string& text);

struct ScriptFunction {
  const char* name;
  lua_CFunction function;
};
extern const ScriptFunction kScriptFunctions[9];

void InstallScriptFunctions(lua_State* L);

}  // namespace qz
