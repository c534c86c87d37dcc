#include "plugin/runner.h"

#include "host/context.h"
#include "lauxlib.h"
#include "platform/system.h"
#include "plugin/plugin_info.h"
#include "script/binding.h"
#include "script/constants.h"

namespace qz {
namespace {

void ShowScriptError(int code, const std::string& path) {
  std::string text = ScriptErrorText(code, path);
  sys::MessageBox(hostContext.hwndMain, text.c_str(), kPluginName, sys::kMbOk | sys::kMbIconWarning);
}

// Installing runs protected, so that running out of memory there is an error
// the script later meets, not a panic that ends the host.
int InstallGlobals(lua_State* L) {
  InstallConstantTables(L);
  InstallScriptFunctions(L);
  return 0;
}

}  // namespace

std::string ScriptErrorText(int code, const std::string& path) {
  switch (code) {
    case kRunError: return "Lua runtime error!";
    case kFileError: return "Unable to execute script:\r" + path + "!";
    case kSyntaxError: return "Lua syntax error!";
    case kMemoryError: return "Lua out of memory!";
    case kHandlerError: return "Lua internal error!";
    default: return "Lua error " + std::to_string(code);
  }
}

void ScriptRunner(const std::string& path) {
  lua_State* L = luaL_newstate();  // no standard library is opened
  if (!L) {
    ShowScriptError(kMemoryError, path);
    return;
  }
  lua_cpcall(L, InstallGlobals, nullptr);
  int code = RunFile(L, path);
  if (code != kRunOk) ShowScriptError(code, path);
  lua_close(L);
}

}  // namespace qz
