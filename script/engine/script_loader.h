// How a script file becomes a Lua chunk. As Lua's own loadfile, it skips a
// first line that starts with '#' and keeps the line numbers right. Besides,
// it skips a UTF-8 byte-order mark, gives the words of a first line
// `#!qzlua NAME...`, and refuses precompiled chunks: Lua 5.1 does not
// verify them, so a crafted one could crash the host.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lua.h"

namespace qz {

// Gives Lua's status (0, LUA_ERRFILE, LUA_ERRSYNTAX, LUA_ERRMEM) with the chunk,
// or its message, on the stack, as luaL_loadfile does. A precompiled chunk is a
// syntax error, a name Windows gives to a device a file error. With `libraryLine`, a
// loaded chunk has below it the text of its `#!qzlua` line (empty for a file without one),
// which libraryLine then views and the caller pops.
int LoadScript(lua_State* L, const std::string& path, std::string_view* libraryLine = nullptr);

// A `#!qzlua` line, and its words one at a time: the word after *at (0 to start), *at
// then moved past it; empty after the last.
bool IsLibraryLine(std::string_view line);
std::string_view NextLibraryWord(std::string_view line, std::size_t* at);
// The names on a `#!qzlua` line, in order ("#!qzlua base string" gives base
// and string); false for a line that is not one.
bool ReadLibraryLine(std::string_view line, std::vector<std::string>* names);

// A precompiled chunk starts with Lua's binary signature (ESC); none is loaded, by the
// loader or by the base library's load and loadstring, and this is the reason given.
bool IsPrecompiled(const char* bytes, std::size_t size);
extern const char kPrecompiledRefused[];  // "precompiled chunks are not loaded"

}  // namespace qz
