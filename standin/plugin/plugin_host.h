// The plug-in as the host sees it: loaded from a file, queried for its six texts, run with
// the six values by reference, unloaded on request. Every step is logged; a step that fails
// because of the plug-in file (missing, export missing, stack not restored) is a host failure.
#pragma once

#include <windows.h>

#include <string>

namespace qzhost {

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

}  // namespace qzhost
