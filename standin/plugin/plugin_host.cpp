#include "standin/plugin/plugin_host.h"

#include <oleauto.h>

#include <cstdint>

#include "standin/automation/measure.h"
#include "standin/base/host_process.h"
#include "standin/base/log.h"
#include "standin/plugin/float_check.h"
#include "standin/plugin/import_hooks.h"
#include "standin/plugin/stack_call.h"
#include "standin/windows/main_window.h"

namespace qzhost {
namespace {

const char* const kTextNames[6] = {"name", "version", "date", "author", "homepage", "email"};

struct Plugin {
  HMODULE module = nullptr;
  std::string path;
  FARPROC query = nullptr, run = nullptr, unload = nullptr;
  BSTR texts[6] = {};
  int running = 0;  // runs under way, one inside another
  bool unloadPending = false;
} plugin;

std::string loadProblem = "no plug-in loaded";

FARPROC Export(const char* name) {
  FARPROC f = GetProcAddress(plugin.module, name);
  Log(std::string("export ") + name + (f ? " found" : " missing"));
  return f;
}

bool StackOk(const char* entry, const CallResult& r) {
  if (r.stackMoved == 0) {
    Log(std::string("stack ") + entry + " ok");
    return true;
  }
  Fail(kStatusStackBroken, std::string("stack ") + entry + " not restored: moved by " +
                               Dec(r.stackMoved) + " bytes");
  return false;
}

std::string TextOf(BSTR s) {
  if (!s) return "";
  return std::string(reinterpret_cast<const char*>(s), SysStringByteLen(s));
}

// What became of variable i's string: who made the new one, and whether the old one was freed.
void LogQueryText(int i, BSTR old) {
  BSTR now = plugin.texts[i];
  std::string line = "query " + Dec(i + 1) + " " + kTextNames[i] + " ";
  line += now ? Quote(TextOf(now)) + " bytes=" + Dec(SysStringByteLen(now)) : "null";
  if (now && !PluginMadeLiveString(now)) line += " new=not-from-SysAllocStringByteLen";
  if (!old) line += " old=null";
  else if (now == old) line += PluginFreedString(old) ? " old=freed-but-kept" : " old=kept";
  else line += PluginFreedString(old) ? " old=freed" : " old=not-freed";
  Log(line);
}

CallResult CallPlugin(const char* entry, FARPROC function, const std::uint32_t* args, int count) {
  PluginCallFloatCheck check(entry);
  return CallChecked(reinterpret_cast<const void*>(function), args, count);
}

void FinishUnload() {
  plugin.unloadPending = false;
  CallResult r = CallPlugin("UNLOADDLL", plugin.unload, nullptr, 0);
  StackOk("UNLOADDLL", r);
  ReleasePluginTexts();
  {
    PluginCallFloatCheck check("FreeLibrary");
    FreeLibrary(plugin.module);
  }
  plugin.module = nullptr;
  ForgetPlugin();
  bool gone = GetModuleHandleA(plugin.path.c_str()) == nullptr;
  Log(std::string("host unload done module=") + (gone ? "gone" : "still-loaded"));
  loadProblem = plugin.path.substr(plugin.path.find_last_of("\\/:") + 1);  // loads again on Run
}

}  // namespace

bool LoadPlugin(const std::string& path) {
  plugin.path = path;
  {
    PluginCallFloatCheck check("LoadLibrary");
    plugin.module = LoadLibraryA(path.c_str());
  }
  if (!plugin.module) {
    loadProblem = "cannot load " + path;
    Fail(kStatusLoadFailed, "load " + Quote(path) + " error=" + Dec(GetLastError()));
    return false;
  }
  char full[MAX_PATH] = {};
  GetModuleFileNameA(plugin.module, full, MAX_PATH);
  plugin.path = full;  // the unload check asks for the module by this name
  Log("load " + Quote(path) + " ok");
  InstallImportHooks(plugin.module);
  plugin.query = Export("QZP_QUERYPLUGIN");
  plugin.run = Export("QZP_RUNPLUGIN");
  plugin.unload = Export("UNLOADDLL");
  if (plugin.query && plugin.run && plugin.unload) return true;
  loadProblem = path + " lacks an entry point";
  Fail(kStatusExportMissing, "export missing in " + Quote(path));
  FreeLibrary(plugin.module);
  plugin.module = nullptr;
  ForgetPlugin();
  return false;
}

bool PluginLoaded() { return plugin.module != nullptr; }
bool PluginRunning() { return plugin.running > 0; }

bool QueryPlugin() {
  BSTR old[6];
  std::uint32_t args[6];
  for (int i = 0; i < 6; ++i) {
    old[i] = plugin.texts[i];
    args[i] = reinterpret_cast<std::uint32_t>(&plugin.texts[i]);
  }
  ClearStringRecord();
  Log("query call");
  CallResult r = CallPlugin("QZP_QUERYPLUGIN", plugin.query, args, 6);
  for (int i = 0; i < 6; ++i) LogQueryText(i, old[i]);
  Log("query result " + Dec(r.value));
  return StackOk("QZP_QUERYPLUGIN", r);
}

bool RunPlugin(const RunWindows& w) {
  // Marker values for the two arguments the plug-in reads nothing from.
  std::uint32_t values[6] = {0x51a1, reinterpret_cast<std::uint32_t>(w.main),
                             reinterpret_cast<std::uint32_t>(w.edit),
                             reinterpret_cast<std::uint32_t>(w.mdiClient), 0x51a5,
                             reinterpret_cast<std::uint32_t>(w.tabs)};
  std::uint32_t args[6];
  for (int i = 0; i < 6; ++i) args[i] = reinterpret_cast<std::uint32_t>(&values[i]);
  Log("run hwndMain=" + WindowName(w.main) + " hwndEdit=" + WindowName(w.edit) +
      " hwndMdiClient=" + WindowName(w.mdiClient) + " hwndTabs=" + WindowName(w.tabs));
  if (plugin.running == 0) RunStarting();
  ++plugin.running;
  CallResult r = CallPlugin("QZP_RUNPLUGIN", plugin.run, args, 6);
  --plugin.running;
  Log("run result " + Dec(r.value));
  bool ok = StackOk("QZP_RUNPLUGIN", r);
  if (plugin.unloadPending && plugin.running == 0) FinishUnload();
  return ok;
}

void OnUnloadRequest(WPARAM instance) {
  if (!plugin.module) {
    Log("host unload nothing-loaded");
    return;
  }
  if (instance != reinterpret_cast<WPARAM>(plugin.module)) {
    Log("host unload ignored: " + Hex(instance) + " is not the plug-in's handle");
    return;
  }
  if (plugin.running) {
    Log("host unload deferred until the run returns");
    plugin.unloadPending = true;
    return;
  }
  FinishUnload();
}

void ReleasePluginTexts() {
  for (BSTR& s : plugin.texts) {
    SysFreeString(s);
    s = nullptr;
  }
}

std::string PluginTitle() {
  if (!plugin.texts[0]) return loadProblem;
  return TextOf(plugin.texts[0]) + " " + TextOf(plugin.texts[1]) + " (" +
         TextOf(plugin.texts[2]) + ")";
}

std::string PluginAbout() {
  std::string about;
  for (int i = 0; i < 6; ++i) about += std::string(kTextNames[i]) + ": " + TextOf(plugin.texts[i]) + "\n";
  return about;
}

}  // namespace qzhost
