// The libraries that a script may ask for on its first line: Lua's own base (with
// coroutine), string, table and math, for computation only, and qz, the editor
// library. Nothing here reaches files or processes, nor the host but through its editor.
#pragma once

#include <string>
#include <vector>

#include "lua.h"

namespace qz {

bool IsScriptLibrary(const std::string& name);
std::string ScriptLibraryNames();  // "base string table math qz"

// Opens each named library; every name must be one. Raises a Lua error when
// memory runs out, so it runs inside a protected call.
void OpenScriptLibraries(lua_State* L, const std::vector<std::string>& names);

}  // namespace qz
