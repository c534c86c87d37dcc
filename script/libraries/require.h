// `#!qzlua package`: Lua 5.1's package library, confined to the script folder's lib\.
// require, module, package.loaded, preload, loaders, path, config and seeall work as
// Lua's own, but package.path's templates must stay inside lib\, a module file is loaded
// as a script is (never a precompiled chunk), and no C module is ever loaded: cpath is
// empty and loadlib gives nil and the reason, as Lua built without C modules does.
#pragma once

#include <string>
#include <string_view>

#include "lua.h"

namespace qz {

// Opens require, module and package for the script at the path (its second argument):
// package.path starts as "<lib>?.lua;<lib>?\init.lua", <lib> the script folder's lib\.
int OpenPackage(lua_State* L);

// A name that the Lua loader looks up in lib\ (and that module takes): parts of letters,
// digits, '_' and '-' joined by single dots, so that no name reaches outside lib\, and
// none of them a name that Windows takes for a device.
bool IsModuleName(const std::string& name);

// Why require refuses a template of package.path, or "" when it takes it: a template
// starts with the lib folder (letters in any case, '/' or '\'), holds no "..", and none
// of its parts is a device name.
std::string TemplateRefusal(std::string_view pathTemplate, std::string_view lib);

}  // namespace qz
