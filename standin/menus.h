// The main window's menu bar: File, Plugins (run the plug-in, show its texts) and Window,
// whose entries for the documents the MDI client adds itself.
#pragma once

#include <windows.h>

namespace qzhost {

constexpr UINT kFirstDocumentMenuId = 3000;  // the MDI client's Window menu entries

HMENU BuildMenuBar(HMENU* windowMenu);
void OnMenu(HWND main, UINT id);
void ShowPluginTitle(HWND main);  // "Run NAME VERSION (DATE)", or why the plug-in is not there

}  // namespace qzhost
