// `#!qzlua package`: require of a script's shared modules, and package.loaded. Nothing
// else of Lua's package library: a module is a Lua file of the script folder's lib\,
// loaded as a script is, never a C module, and no search path is read.
#pragma once

#include <string>

#include "lua.h"

namespace qz {

// Opens require and package.loaded for the script at the path (its second argument).
int OpenPackage(lua_State* L);

// A module's name is parts of letters, digits and '_' joined by single dots, so that no
// name reaches outside lib\, and none of them a name that Windows takes for a device.
bool IsModuleName(const std::string& name);

// "a.b" of the script "C:\x\s.lua" is "C:\x\lib\a\b.lua": the script's folder, lib, and
// each part a folder but the last, joined by the separator that ends the folder.
std::string ModulePath(const std::string& scriptPath, const std::string& name);

}  // namespace qz
