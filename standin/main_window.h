// The host's main window: an MDI frame with the menu bar, the document tab bar and the MDI
// client. It carries out the host commands a plug-in sends and the runs the menu asks for.
#pragma once

#include <windows.h>

#include <string>

namespace qzhost {

bool CreateHostWindows(HINSTANCE instance);
HWND MainWindow();
std::string HostWindowName(HWND window);  // main, mdiclient, tabs, doc:N, edit:N; else ""

}  // namespace qzhost
