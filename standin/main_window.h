// The host's main window: an MDI frame with the menu bar, the document tab bar, the MDI
// client and the output pane. It carries out the host commands a plug-in sends and the runs
// the menu asks for.
#pragma once

#include <windows.h>

#include <string>

namespace qzhost {

bool CreateHostWindows(HINSTANCE instance);
HWND MainWindow();
std::string HostWindowName(HWND window);  // main, mdiclient, tabs, doc:N, edit:N; else ""
// Names the host's windows in the log as above, plug-in windows by their handle.
std::string WindowName(HWND window);

}  // namespace qzhost
