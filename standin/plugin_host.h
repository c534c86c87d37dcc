// The plug-in as the host sees it: loaded from a file, queried for its six texts, run with
// the six values by reference, unloaded on request. Every step is logged; a step that fails
// because of the plug-in file (missing, export missing, stack not restored) is a host failure.
#pragma once

#include <windows.h>

#include <string>

namespace qzhost {

// Exit statuses: 0 when the host worked, whatever the plug-in did.
enum HostStatus {
  kStatusOk = 0,
  kStatusUsage = 1,
  kStatusLoadFailed = 2,     // the DLL is missing or will not load
  kStatusExportMissing = 3,  // one of the three entry points is missing
  kStatusStackBroken = 4,    // an entry point did not restore the stack pointer
  kStatusTimeout = 5,        // a window to answer never came, or the watchdog fired
  kStatusFloatState = 6,     // the floating-point state was not the host's (--fp-state)
};

struct RunWindows {
  HWND main, edit, mdiClient, tabs;
};

bool LoadPlugin(const std::string& path);
bool PluginLoaded();
bool QueryPlugin();                       // fills the six texts
bool RunPlugin(const RunWindows& windows);
bool PluginRunning();
void OnUnloadRequest(WPARAM instance);    // UNLOADPLUGIN; deferred while a run is on
void ReleasePluginTexts();
std::string PluginTitle();                // "name version (date)" for the menu, or why not
std::string PluginAbout();                // the six texts, one a line

HostStatus Failure();                     // the first host failure, or kStatusOk
void Fail(HostStatus status, const std::string& why);  // logs "fail WHY"
// Fails, logs "host exit S" and ends the process at once, from any thread.
[[noreturn]] void FailAndExit(HostStatus status, const std::string& why);

std::string BesideHost(const std::string& file);  // a path in the host's own folder

}  // namespace qzhost
