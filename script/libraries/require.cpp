#include "script/libraries/require.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "lauxlib.h"
#include "platform/system.h"
#include "script/engine/binding.h"
#include "script/engine/device_names.h"
#include "script/engine/guarded.h"
#include "script/engine/runaway_guard.h"
#include "script/engine/script_loader.h"
#include "script/libraries/libraries.h"

namespace qz {
namespace {

const AddressKey kLoading{};    // marks a module whose file is running
const AddressKey kPackage{};    // the registry's slot of the package table
const AddressKey kLibFolder{};  // ... and of the script folder's lib\, as a text

// As Lua's on Windows: the folder separator, the template separator, the name's mark,
// the program's folder, and the mark before which a C module's name is ignored.
constexpr char kPackageConfig[] = "\\\n;\n?\n!\n-";
constexpr char kBadModuleName[] =
    "bad module name '%s': a name is parts of letters, digits, '_' and '-' joined by '.', none of "
    "them a device name such as con";

bool IsNamePart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Exists(const char* path) {
  sys::File file = sys::OpenFileToRead(path);
  if (file != sys::kInvalidFile) sys::CloseFile(file);
  return file != sys::kInvalidFile;
}

// The loaders run inside require, a C function, where luaL_error would name no line; the
// error is named by the nearest line of Lua that led to it, the require.
[[noreturn]] void RaiseAtScriptLine(lua_State* L, const char* format, ...) {
  lua_Debug ar;
  lua_pushliteral(L, "");
  for (int level = 1; lua_getstack(L, level, &ar); ++level) {
    lua_getinfo(L, "Sl", &ar);
    if (ar.currentline <= 0) continue;
    lua_pop(L, 1);
    lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
    break;
  }
  va_list arguments;
  va_start(arguments, format);
  lua_pushvfstring(L, format, arguments);
  va_end(arguments);
  lua_concat(L, 2);
  lua_error(L);
  std::abort();  // not reached: lua_error throws
}

// package[field], which a script may have replaced by anything.
void PushPackageField(lua_State* L, const char* field) {
  PushRegistryValue(L, kPackage);
  lua_getfield(L, -1, field);
  lua_remove(L, -2);
}

int PreloadLoader(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  PushPackageField(L, "preload");
  if (!lua_istable(L, -1)) RaiseAtScriptLine(L, "'package.preload' must be a table");
  lua_getfield(L, -1, name);
  if (lua_isnil(L, -1)) lua_pushfstring(L, "\n\tno field package.preload['%s']", name);
  else if (!lua_isfunction(L, -1))
    RaiseAtScriptLine(L, "package.preload['%s'] is a %s value, not a function", name, luaL_typename(L, -1));
  return 1;
}

// The template of `path` at or after *at, which then moves past it; empty after the last.
// Empty templates between ';' are skipped, as Lua's loader skips them.
std::string_view NextTemplate(const char** at) {
  while (**at == ';') ++*at;
  const char* end = std::strchr(*at, ';');
  std::string_view pathTemplate(*at, end ? end - *at : std::strlen(*at));
  *at += pathTemplate.size();
  return pathTemplate;
}

// Every template is checked before any file is looked for, so that a refused one is
// refused wherever it stands.
void CheckTemplates(lua_State* L, const char* path, std::string_view lib) {
  for (const char* at = path; *at;) {
    std::string_view pathTemplate = NextTemplate(&at);
    if (pathTemplate.empty()) break;
    std::string refusal = TemplateRefusal(pathTemplate, lib);
    if (!refusal.empty()) {
      lua_pushlstring(L, pathTemplate.data(), pathTemplate.size());
      RaiseAtScriptLine(L, "package.path's template '%s' is refused: it %s", lua_tostring(L, -1), refusal.c_str());
    }
  }
}

// Leaves the first file of package.path that the name gives which is there, or nil and
// under it the lines that name each file looked for.
void FindModuleFile(lua_State* L, const char* name, const char* path, std::string_view lib) {
  const char separatorText[] = {lib.back(), '\0'};
  const char* fileName = luaL_gsub(L, name, ".", separatorText);
  luaL_Buffer notFound;
  luaL_buffinit(L, &notFound);
  for (const char* at = path; *at;) {
    std::string_view pathTemplate = NextTemplate(&at);
    if (pathTemplate.empty()) break;
    luaL_addstring(&notFound, "\n\tno file '");  // before the push: a buffer takes only its own pushes
    lua_pushlstring(L, pathTemplate.data(), pathTemplate.size());
    const char* file = luaL_gsub(L, lua_tostring(L, -1), "?", fileName);
    std::string refusal = TemplateRefusal(file, lib);  // "co?" and "m1" give a device
    if (!refusal.empty()) {
      RaiseAtScriptLine(L, "package.path's template '%s' gives the file '%s', which is refused: it %s",
                        lua_tostring(L, -2), file, refusal.c_str());
    }
    lua_remove(L, -2);  // the template
    LookAtStopwatch(L);  // each look is a system call; a path may hold thousands of templates
    if (Exists(lua_tostring(L, -1))) return;
    luaL_addvalue(&notFound);
    luaL_addchar(&notFound, '\'');
  }
  luaL_pushresult(&notFound);
  lua_pushnil(L);
}

int LuaLoader(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (!IsModuleName(name)) RaiseAtScriptLine(L, kBadModuleName, name);
  PushPackageField(L, "path");
  const char* path = lua_tostring(L, -1);
  if (!path) RaiseAtScriptLine(L, "'package.path' must be a string");
  PushRegistryValue(L, kLibFolder);
  std::size_t libSize = 0;
  const char* lib = lua_tolstring(L, -1, &libSize);
  CheckTemplates(L, path, std::string_view(lib, libSize));
  FindModuleFile(L, name, path, std::string_view(lib, libSize));
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return 1;  // the files looked for
  }
  const char* file = lua_tostring(L, -1);
  if (LoadScript(L, file) != 0)
    RaiseAtScriptLine(L, "error loading module '%s' from file '%s':\n\t%s", name, file, lua_tostring(L, -1));
  return 1;
}

// The line that tells which word opens a library that a script required by its name.
void PushLibraryHint(lua_State* L, const char* name) {
  if (IsScriptLibrary(name)) lua_pushfstring(L, "\n\t(the first line `#!qzlua %s` opens it)", name);
  else lua_pushliteral(L, "");
}

// As Lua 5.1's require: each loader of package.loaders in turn is asked for the module's
// chunk, which then runs once, with its name; while it runs its name is marked, so that a
// loop is an error, and so is a require after the chunk failed.
// Stack: 1 the name, 2 package.loaded, 3 package.loaders, 4 what the loaders did not find.
int Require(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  lua_settop(L, 1);
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_getfield(L, 2, name);
  if (IsKey(L, -1, kLoading)) return luaL_error(L, "loop or previous error loading module '%s'", name);
  if (lua_toboolean(L, -1)) return 1;  // loaded before
  lua_pop(L, 1);
  PushPackageField(L, "loaders");
  if (!lua_istable(L, 3)) return luaL_error(L, "'package.loaders' must be a table");
  lua_pushliteral(L, "");
  for (int i = 1;; ++i) {
    lua_rawgeti(L, 3, i);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      PushLibraryHint(L, name);
      lua_concat(L, 2);
      return luaL_error(L, "module '%s' not found:%s", name, lua_tostring(L, -1));
    }
    lua_pushstring(L, name);
    lua_call(L, 1, 1);
    if (lua_isfunction(L, -1)) break;
    if (lua_isstring(L, -1)) lua_concat(L, 2);
    else lua_pop(L, 1);
  }
  PushKey(L, kLoading);
  lua_setfield(L, 2, name);
  lua_pushstring(L, name);
  lua_call(L, 1, 1);
  if (!lua_isnil(L, -1)) lua_setfield(L, 2, name);  // what the module gave is the module
  lua_getfield(L, 2, name);
  if (IsKey(L, -1, kLoading)) {  // it gave nothing and set nothing
    lua_pushboolean(L, 1);
    lua_pushvalue(L, -1);
    lua_setfield(L, 2, name);
  }
  return 1;
}

// The module's table gets _M, _NAME and _PACKAGE, as Lua 5.1's module gives them.
void InitModuleTable(lua_State* L, const char* name) {
  lua_pushvalue(L, -1);
  lua_setfield(L, -2, "_M");
  lua_pushstring(L, name);
  lua_setfield(L, -2, "_NAME");
  const char* dot = std::strrchr(name, '.');
  lua_pushlstring(L, name, dot ? dot + 1 - name : 0);
  lua_setfield(L, -2, "_PACKAGE");
}

// As Lua 5.1's module(name, ...): the table package.loaded[name], else the global of that
// dotted name, made if need be, becomes the calling function's environment, and each
// option is called with it.
int Module(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (!IsModuleName(name)) return luaL_error(L, kBadModuleName, name);
  int options = lua_gettop(L);
  for (int i = 2; i <= options; ++i) luaL_checktype(L, i, LUA_TFUNCTION);
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  int loaded = lua_gettop(L);
  lua_getfield(L, loaded, name);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    if (luaL_findtable(L, LUA_GLOBALSINDEX, name, 1) != nullptr)
      return luaL_error(L, "name conflict for module '%s'", name);
    lua_pushvalue(L, -1);
    lua_setfield(L, loaded, name);
  }
  lua_getfield(L, -1, "_NAME");
  bool initialised = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (!initialised) InitModuleTable(L, name);
  lua_Debug caller;
  if (!lua_getstack(L, 1, &caller) || !lua_getinfo(L, "f", &caller) || lua_iscfunction(L, -1))
    return luaL_error(L, "'module' not called from a Lua function");
  lua_pushvalue(L, -2);
  lua_setfenv(L, -2);
  lua_pop(L, 1);
  for (int i = 2; i <= options; ++i) {
    lua_pushvalue(L, i);
    lua_pushvalue(L, -2);
    lua_call(L, 1, 0);
  }
  return 0;
}

int SeeAll(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  if (!lua_getmetatable(L, 1)) {
    lua_createtable(L, 0, 1);
    lua_pushvalue(L, -1);
    lua_setmetatable(L, 1);
  }
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  lua_setfield(L, -2, "__index");
  return 0;
}

// As Lua's own loadlib where C modules are not built in: nil, the reason, "absent".
int LoadLib(lua_State* L) {
  lua_pushnil(L);
  lua_pushliteral(L, "C modules are not loaded: a module is a Lua file of the script folder's lib\\");
  lua_pushliteral(L, "absent");
  return 3;
}

const luaL_Reg kPackageFunctions[] = {
    {"loadlib", Guarded<LoadLib>},
    {"seeall", Guarded<SeeAll>},
    {nullptr, nullptr},
};

const luaL_Reg kPackageGlobals[] = {
    {"module", Guarded<Module>},
    {"require", Guarded<Require>},
    {nullptr, nullptr},
};

const lua_CFunction kLoaders[] = {Guarded<PreloadLoader>, Guarded<LuaLoader>};

// The script folder's lib\, ending in the separator that ends the folder: "C:\x\s.lua"
// gives "C:\x\lib\". Made in Lua's heap, as everything a library's opening makes.
void PushLibFolder(lua_State* L, const char* scriptPath) {
  const char* last = nullptr;
  for (const char* at = scriptPath; *at; ++at) {
    if (IsSeparator(*at)) last = at;
  }
  if (!last) {
    lua_pushliteral(L, "lib\\");
    return;
  }
  lua_pushlstring(L, scriptPath, last - scriptPath + 1);
  lua_pushfstring(L, "%slib%c", lua_tostring(L, -1), *last);
  lua_remove(L, -2);
}

// "<lib>?.lua;<lib>?\init.lua", from the lib folder on top of the stack.
void PushDefaultPath(lua_State* L) {
  const char* lib = lua_tostring(L, -1);
  lua_pushfstring(L, "%s?.lua;%s?%cinit.lua", lib, lib, lib[std::strlen(lib) - 1]);
}

}  // namespace

bool IsModuleName(const std::string& name) {
  std::size_t start = 0;
  for (std::size_t end = 0; end <= name.size(); ++end) {
    if (end < name.size() && IsNamePart(name[end])) continue;
    if (end == start || (end < name.size() && name[end] != '.')) return false;  // empty part, or a stray byte
    if (IsDeviceName(name.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

std::string TemplateRefusal(std::string_view pathTemplate, std::string_view lib) {
  bool inLib = pathTemplate.size() >= lib.size();
  for (std::size_t i = 0; inLib && i < lib.size(); ++i) {
    char a = pathTemplate[i], b = lib[i];
    inLib = Lower(a) == Lower(b) || (IsSeparator(a) && IsSeparator(b));
  }
  if (!inLib) return "is outside the script folder's lib\\ (" + std::string(lib) + ")";
  std::string_view rest = pathTemplate.substr(lib.size());
  if (rest.find("..") != std::string_view::npos) return "holds '..'";
  for (std::size_t start = 0; start <= rest.size();) {
    std::size_t end = rest.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view part = rest.substr(start, end - start);
    if (PartNamesDevice(part)) return "names the device '" + std::string(part) + "'";
    start = end + 1;
  }
  return "";
}

int OpenPackage(lua_State* L) {
  const char* scriptPath = luaL_checkstring(L, 2);
  OpenLibraryTable(L, "package", kPackageFunctions);
  lua_pushvalue(L, -1);
  SetRegistryValue(L, kPackage);
  PushLibFolder(L, scriptPath);
  PushDefaultPath(L);
  lua_setfield(L, -3, "path");
  SetRegistryValue(L, kLibFolder);
  lua_pushlstring(L, kPackageConfig, sizeof kPackageConfig - 1);
  lua_setfield(L, -2, "config");
  lua_pushliteral(L, "");
  lua_setfield(L, -2, "cpath");
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_setfield(L, -2, "loaded");
  lua_newtable(L);
  lua_setfield(L, -2, "preload");
  lua_createtable(L, 2, 0);
  for (int i = 0; i < 2; ++i) {
    lua_pushcfunction(L, kLoaders[i]);
    lua_rawseti(L, -2, i + 1);
  }
  lua_setfield(L, -2, "loaders");
  RegisterFunctions(L, LUA_GLOBALSINDEX, kPackageGlobals);
  return 0;
}

}  // namespace qz
