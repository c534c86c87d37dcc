#include "script/libraries/require.h"

#include <string>

#include "lauxlib.h"
#include "platform/system.h"
#include "script/engine/binding.h"
#include "script/engine/device_names.h"
#include "script/engine/guarded.h"
#include "script/engine/script_loader.h"

namespace qz {
namespace {

const AddressKey kLoading{};     // marks a module whose file is running
const AddressKey kScriptPath{};  // the registry's slot of the running script's path

bool IsNamePart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool Exists(const std::string& path) {
  sys::File file = sys::OpenFileToRead(path.c_str());
  if (file != sys::kInvalidFile) sys::CloseFile(file);
  return file != sys::kInvalidFile;
}

// Leaves the module's chunk, loaded as a script is, or raises the reason there is none.
void LoadModule(lua_State* L, const char* name, const std::string& path) {
  if (!Exists(path)) luaL_error(L, "module '%s' not found: no file '%s'", name, path.c_str());
  if (LoadScript(L, path) != 0) {
    luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, path.c_str(),
               lua_tostring(L, -1));
  }
}

// As Lua's require: the module's chunk runs once, with its name; while it runs its name
// is marked, so that a loop is an error, and so is a require after the chunk failed.
// Stack: 1 the name, 2 package.loaded.
int Require(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  lua_settop(L, 1);
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_getfield(L, 2, name);
  if (IsKey(L, -1, kLoading)) return luaL_error(L, "loop or previous error loading module '%s'", name);
  if (lua_toboolean(L, -1)) return 1;  // loaded before
  if (!IsModuleName(name)) {
    return luaL_error(L, "bad module name '%s': a name is parts of letters, digits and '_' "
                         "joined by '.', none of them a device name such as con", name);
  }
  PushRegistryValue(L, kScriptPath);
  std::string path = ModulePath(lua_tostring(L, -1), name);
  lua_pop(L, 1);
  LoadModule(L, name, path);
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

const luaL_Reg kPackageGlobals[] = {
    {"require", Guarded<Require>},
    {nullptr, nullptr},
};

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

std::string ModulePath(const std::string& scriptPath, const std::string& name) {
  std::size_t end = scriptPath.find_last_of("\\/");
  std::string folder = end == std::string::npos ? "" : scriptPath.substr(0, end + 1);
  char separator = folder.empty() ? '\\' : folder.back();
  std::string path = folder + "lib" + separator;
  for (char c : name) path += c == '.' ? separator : c;
  return path + ".lua";
}

int OpenPackage(lua_State* L) {
  luaL_findtable(L, LUA_REGISTRYINDEX, "_LOADED", 1);
  lua_newtable(L);  // package
  lua_pushvalue(L, -2);
  lua_setfield(L, -2, "loaded");
  lua_pushvalue(L, -1);
  lua_setfield(L, -3, "package");
  lua_setglobal(L, "package");
  lua_pushvalue(L, 2);  // the script's path
  SetRegistryValue(L, kScriptPath);
  RegisterFunctions(L, LUA_GLOBALSINDEX, kPackageGlobals);
  return 0;
}

}  // namespace qz
