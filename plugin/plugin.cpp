#include "plugin/plugin.h"

#include <cstring>

#include "host/context.h"
#include "host/messages.h"
#include "platform/float_state.h"
#include "plugin/chooser.h"
#include "plugin/plugin_info.h"
#include "plugin/runner.h"
#include "plugin/script_folder.h"
#include "plugin/script_list.h"

namespace qz {
namespace {

std::uint32_t ValueAt(const std::uint32_t* address) { return address ? *address : 0; }

sys::Window WindowAt(const std::uint32_t* address) { return static_cast<sys::Window>(ValueAt(address)); }

void StoreHostContext(const std::uint32_t* const values[6]) {
  hostContext.hostArg1 = ValueAt(values[0]);
  hostContext.hwndMain = WindowAt(values[1]);
  hostContext.hwndEdit = WindowAt(values[2]);
  hostContext.hwndMdiClient = WindowAt(values[3]);
  hostContext.hostArg5 = ValueAt(values[4]);
  hostContext.hwndTabs = WindowAt(values[5]);
}

// The new string becomes the host's; the one the variable held is released.
void AssignText(sys::OleString* variable, const char* text) {
  if (!variable) return;
  sys::OleString fresh = sys::SysAllocStringByteLen(text, static_cast<std::uint32_t>(std::strlen(text)));
  if (!fresh) return;  // keep the old text rather than leave the host none
  sys::OleString old = *variable;
  *variable = fresh;
  if (old) sys::SysFreeString(old);
}

void ChooseAndRunScript() {
  sys::InitCommonControls();
  ScriptList list = ListScripts(scriptFolder);
  int choice = ChooseScript(hostContext.hwndMain, list);
  if (choice < 0 || static_cast<std::size_t>(choice) >= list.size()) return;  // cancelled
  ScriptRunner(scriptFolder + list[choice]);
}

// A script can make the host run us again, from inside its own run. That run must touch
// nothing: not the host context the outer script uses, not the outer run's guard, and it
// must post no unload request, which would unload us under the outer run.
bool runUnderWay = false;

struct RunUnderWay {
  RunUnderWay() { runUnderWay = true; }
  ~RunUnderWay() { runUnderWay = false; }
};

}  // namespace

void AttachLibrary(sys::Instance instance) {
  instanceHandle = instance;
  scriptFolder = ScriptFolder(ExecutablePath());
}

int LibraryEntry(sys::Instance instance, unsigned long reason) {
  switch (reason) {
    case kProcessAttach: AttachLibrary(instance); return 1;
    case kProcessDetach:
    case kThreadAttach:
    case kThreadDetach: return 1;  // nothing to release
  }
  return 0;
}

int QueryPlugin(sys::OleString* const texts[6]) {
  sys::PluginFloatScope floatState;
  for (int i = 0; i < 6; ++i) AssignText(texts[i], kPluginInfo[i]);
  return 1;
}

void PostUnloadRequest() {
  sys::PostMessage(hostContext.hwndMain, UNLOADPLUGIN, instanceHandle, 0);
}

int RunPlugin(const std::uint32_t* const values[6]) {
  if (runUnderWay) return 0;
  RunUnderWay run;
  sys::PluginFloatScope floatState;  // the host's is back when we return
  StoreHostContext(values);
  try {
    ChooseAndRunScript();
  } catch (...) {
    // Nothing may escape to the host, and it must still be asked to unload us.
  }
  PostUnloadRequest();
  PostUnloadRequest();
  return 0;
}

}  // namespace qz
