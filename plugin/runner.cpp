#include "plugin/runner.h"

#include <algorithm>

#include "dialogs/script_dialogs.h"
#include "host/context.h"
#include "host/line_blocks.h"
#include "lauxlib.h"
#include "platform/system.h"
#include "plugin/failure_box.h"
#include "plugin/plugin_info.h"
#include "script/engine/binding.h"
#include "script/engine/debug_output.h"
#include "script/engine/runaway_guard.h"
#include "script/engine/script_memory.h"
#include "script/engine/traceback.h"
#include "script/functions/constants.h"
#include "script/functions/script_functions.h"
#include "script/libraries/console.h"
#include "script/libraries/libraries.h"

namespace qz {
namespace {

const AddressKey kHandlerKey{};     // the registry's slot of the message handler
const AddressKey kRunMessageKey{};  // Lua's message of a run that failed

struct RunSetup {
  lua_CFunction messageHandler;
  std::vector<std::string>* traceback;  // where the handler keeps the stack
};

// Installing runs protected, so that running out of memory there is an error
// the script later meets, not a panic that ends the host.
int InstallGlobals(lua_State* L) {
  auto* setup = static_cast<RunSetup*>(lua_touserdata(L, 1));
  lua_pushlightuserdata(L, setup->traceback);
  lua_pushcclosure(L, setup->messageHandler, 1);
  SetRegistryValue(L, kHandlerKey);
  lua_pushboolean(L, 0);
  SetRegistryValue(L, kRunMessageKey);  // made here, so that keeping the message needs no memory
  InstallConstantTables(L);
  InstallScriptFunctions(L);
  return 0;
}

// Pushes the handler that InstallGlobals made and gives its index; 0 if there is none.
// Needs no memory.
int PushMessageHandler(lua_State* L) {
  PushRegistryValue(L, kHandlerKey);
  if (lua_isfunction(L, -1)) return lua_gettop(L);
  lua_pop(L, 1);
  return 0;
}

// Lua's message on top of the stack; an error object that is no text is named by its type.
// Only its start is kept, as no debug line shows more.
std::string ErrorMessage(lua_State* L) {
  if (lua_type(L, -1) != LUA_TSTRING)
    return std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
  std::size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  return std::string(text, std::min(length, 2 * kDebugLineLimit));
}

// Lua names a file in its messages by the end of a path too long for its chunk names
// after "..."; the debug lines name it whole.
std::string MessageWithPath(const std::string& message, const std::string& path) {
  if (message.compare(0, 3, "...") == 0) {
    for (std::size_t colon = message.find(':', 4);
         colon != std::string::npos && colon - 3 < path.size();
         colon = message.find(':', colon + 1)) {
      std::size_t tail = colon - 3;  // the bytes between "..." and this colon
      if (path.compare(path.size() - tail, tail, message, 3, tail) == 0)
        return path + message.substr(colon);
    }
  }
  // "PATH:1: ...", "cannot open PATH", or a module's "FOLDER\lib\m.lua:1: ..."
  std::size_t end = path.find_last_of("\\/");
  const std::string folder = end == std::string::npos ? path : path.substr(0, end + 1);
  if (message.find(folder) != std::string::npos) return message;
  return path + ": " + message;
}

struct FileRun {
  const std::string* path;
  int code;
  std::string message;  // Lua's, for a run that failed
};

// The message is copied out once the protected call is over: no C++ exception may start
// inside one.
int CallRunFile(lua_State* L) {
  auto* run = static_cast<FileRun*>(lua_touserdata(L, 1));
  run->code = RunFile(L, *run->path, PushMessageHandler(L), OpenScriptWords);
  if (run->code != kRunOk) SetRegistryValue(L, kRunMessageKey);
  return 0;
}

// Lua names a file's chunk before it loads it, outside any protected call; with
// no memory left that error would end the host. So the run is protected as a
// whole, and the only error that can reach this level, the runaway guard's stop
// aside, is running out of memory.
int RunFileProtected(lua_State* L, FileRun* run) {
  if (lua_cpcall(L, CallRunFile, run) != 0) {
    run->message = "not enough memory";
    return kMemoryError;
  }
  if (run->code != kRunOk) {
    PushRegistryValue(L, kRunMessageKey);
    run->message = ErrorMessage(L);
    lua_pop(L, 1);
  }
  return run->code;
}

// The state is closed however the run ends, a report that throws included, so that
// the script's finalizers run and its heap is given back empty; then, with no code of the
// script left to read a line, the line blocks' address space goes back too.
struct ClosedAtEnd {
  lua_State* L;
  void Close() {
    if (!L) return;
    lua_close(L);
    L = nullptr;
    ReleaseLineBlocks();
  }
  ~ClosedAtEnd() { Close(); }
};

// Named by the file whose function was running: a module's, when the loop was in it.
std::string StoppedLine(const RunawayGuard& guard, const std::string& path) {
  std::string file = *guard.StoppedIn() ? guard.StoppedIn() : path;
  int line = guard.StoppedAtLine();
  return file + (line > 0 ? ":" + std::to_string(line) : "") +
         ": stopped by the user (the script was still running)";
}

// A run that the user or the script itself ended: the user's stop says where it was; the
// script's os.exit is as its last line, with no box, and only a failure's code is told.
void ReportEnd(const RunawayGuard& guard, const std::string& path) {
  if (!guard.Exited()) {
    WriteDebugLine(StoppedLine(guard, path));
  } else if (guard.ExitCode() != 0) {
    const std::string& at = guard.ExitedAt();
    WriteDebugLine((at.empty() ? path + ": " : at) + "the script ended with os.exit(" +
                   std::to_string(guard.ExitCode()) + ")");
  }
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

void ReportFailure(int code, const std::string& path, const std::string& message,
                   const std::vector<std::string>& traceback) {
  const std::string named = MessageWithPath(message, path);  // the box names the script too
  WriteDebugLine(named);
  for (const std::string& line : traceback) WriteDebugLine(line);
  std::string text = FailureBoxText(code, path, named);
  sys::MessageBox(hostContext.hwndMain, text.c_str(), kPluginName, sys::kMbOk | sys::kMbIconWarning);
}

void ScriptRunner(const std::string& path) { ScriptRunner(path, GatherTraceback); }

namespace {

// The run itself, in a fresh state: everything of it is over when this returns.
void RunInFreshState(const std::string& path, lua_CFunction messageHandler) {
  ScriptUndoGroups undoGroups;  // closed last, after the finalizers too
  ScriptMemory memory;
  lua_State* L = memory.NewState();  // no standard library is opened
  if (!L) {
    ReportFailure(kMemoryError, path, "not enough memory");
    return;
  }
  std::vector<std::string> traceback;
  RunSetup setup{messageHandler, &traceback};
  ConstantChunks();  // made here, once, outside Lua's protected call
  lua_cpcall(L, InstallGlobals, &setup);
  RunawayGuard guard(L, kPluginName);  // kept until the state is closed: closing may run the script's code
  ClosedAtEnd closed{L};
  FileRun run{&path, kRunOk, ""};
  int code = RunFileProtected(L, &run);
  EndScriptLibraries(L);  // the script's last output and open files, before any report
  if (guard.Stopped())  // a script that was stopped gets no box
    ReportEnd(guard, path);
  else if (code != kRunOk)
    ReportFailure(code, path, run.message, traceback);  // only a run error has a stack
  bool stoppedInRun = guard.Stopped() && !guard.Exited();
  guard.LiftExit();
  closed.Close();  // runs the finalizers that are left, which the user may stop too
  if (!stoppedInRun && guard.Stopped()) ReportEnd(guard, path);
}

// A console script's output, in its window, once everything else of the run is over: the
// box of a failure, and the finalizers that the state's close runs, which may print too.
void ShowConsoleOutput(const ConsoleOutput& console) {
  std::string text = console.Text();
  if (text.empty()) return;
  if (ShowText(DialogOwner(), text, kConsoleCaption) == kDialogNotMade)
    WriteDebugLine("the script's output: no window could be made for it");
}

}  // namespace

void ScriptRunner(const std::string& path, lua_CFunction messageHandler) {
  ConsoleOutput console;  // what a console script prints, gathered across the whole run
  RunInFreshState(path, messageHandler);
  ShowConsoleOutput(console);
}

}  // namespace qz
