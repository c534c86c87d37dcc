// The main window's menu bar: File, Plugins (run the plug-in, show its texts) and Window,
// whose entries for the documents the MDI client adds itself.
#pragma once

#include <windows.h>

#include <string>

namespace qzhost {

constexpr UINT kFirstDocumentMenuId = 3000;  // the MDI client's Window menu entries

HMENU BuildMenuBar(HMENU* windowMenu);
void OnMenu(HWND main, UINT id);
// Names the menu's Run "Run TITLE": the plug-in's name, version and date, or why it is not there.
void ShowPluginTitle(HWND main, const std::string& pluginTitle);

}  // namespace qzhost
