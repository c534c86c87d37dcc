// Lua's own libraries that a script may ask for on its first line: base (with
// coroutine), string, table and math. Computation only: nothing here reaches
// files, processes or the host another way.
#pragma once

#include <string>
#include <vector>

#include "lua.h"

namespace qz {

bool IsScriptLibrary(const std::string& name);
std::string ScriptLibraryNames();  // "base string table math"

// Opens each named library; every name must be one. Raises a Lua error when
// memory runs out, so it runs inside a protected call.
void OpenScriptLibraries(lua_State* L, const std::vector<std::string>& names);

}  // namespace qz
