// The host's main window: an MDI frame with the menu bar, the document tab bar, the MDI
// client and the output pane. It carries out the host commands a plug-in sends; what needs
// the plug-in it hands on to the session, which owns the plug-in and its runs.
#pragma once

#include <windows.h>

#include <string>

namespace qzhost {

// What the menu, the host commands and the main window's own messages ask of the session.
struct SessionCalls {
  void (*run)();                    // Plugins > Run, and kRunMessage
  void (*finish)();                 // kFinishMessage
  std::string (*pluginAbout)();     // Plugins > About the plug-in
  void (*unload)(WPARAM instance);  // UNLOADPLUGIN
};

constexpr UINT kRunMessage = WM_APP + 1;     // run the plug-in, as the menu does
constexpr UINT kFinishMessage = WM_APP + 2;  // log the end state and exit (--exit)

bool CreateHostWindows(HINSTANCE instance, const SessionCalls& session);
HWND MainWindow();
const SessionCalls& Session();
std::string HostWindowName(HWND window);  // main, mdiclient, tabs, doc:N, edit:N; else ""
// Names the host's windows in the log as above, plug-in windows by their handle.
std::string WindowName(HWND window);

}  // namespace qzhost
