#include "plugin/runner.h"

#include "host/context.h"
#include "platform/system.h"
#include "plugin/plugin_info.h"
#include "script/binding.h"
#include "script/constants.h"
#include "script/runaway_guard.h"
#include "script/script_memory.h"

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

struct FileRun {
  const std::string* path;
  int code;
};

int CallRunFile(lua_State* L) {
  auto* run = static_cast<FileRun*>(lua_touserdata(L, 1));
  run->code = RunFile(L, *run->path);
  return 0;
}

// Lua names a file's chunk before it loads it, outside any protected call; with
// no memory left that error would end the host. So the run is protected as a
// whole, and the only error that can reach this level, the runaway guard's stop
// aside, is running out of memory.
int RunFileProtected(lua_State* L, const std::string& path) {
  FileRun run{&path, kRunOk};
  return lua_cpcall(L, CallRunFile, &run) == 0 ? run.code : kMemoryError;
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
  ScriptMemory memory;
  lua_State* L = memory.NewState();  // no standard library is opened
  if (!L) {
    ShowScriptError(kMemoryError, path);
    return;
  }
  lua_cpcall(L, InstallGlobals, nullptr);
  RunawayGuard guard(L);  // kept until the state is closed: closing may run the script's code
  int code = RunFileProtected(L, path);
  if (code != kRunOk && !guard.Stopped()) ShowScriptError(code, path);  // the user stopped it
  lua_close(L);
}

}  // namespace qz
