/*
 * Builds the menu bar and carries out its commands on the active document, the main window or the
 * session. BuildMenuBar also hands out the empty Window popup, which the main window passes on
 * when it makes the document area. ShowPluginTitle finds the Run entry through the window's menu,
 * so the bar must have been set on that window before.
 */
#include "standin/windows/menus.h"

#include <string>

#include "standin/base/log.h"
#include "standin/windows/document_files.h"
#include "standin/windows/documents.h"
#include "standin/windows/main_window.h"

namespace qzhost {
namespace {

// Values count up from the two given ones, so kMenuSaveAs is 1006 and kMenuAboutPlugin 2002. New
// ids must stay below kFirstDocumentMenuId (3000), or the main window will not pass them to
// OnMenu.
enum MenuId : UINT {
  kMenuNew = 1001, kMenuOpen, kMenuSave, kMenuClose, kMenuExit, kMenuSaveAs,
  kMenuRunPlugin = 2001, kMenuAboutPlugin,
};

HMENU FileMenu() {
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, kMenuNew, "&New");
  AppendMenuA(file, MF_STRING, kMenuOpen, "&Open...");
  AppendMenuA(file, MF_STRING, kMenuSave, "&Save");
  AppendMenuA(file, MF_STRING, kMenuSaveAs, "Save &As...");
  AppendMenuA(file, MF_STRING, kMenuClose, "&Close");
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING, kMenuExit, "E&xit");
  return file;
}

HMENU PluginsMenu() {
  HMENU plugins = CreatePopupMenu();
  AppendMenuA(plugins, MF_STRING, kMenuRunPlugin, "&Run");
  AppendMenuA(plugins, MF_STRING, kMenuAboutPlugin, "&About the plug-in...");
  return plugins;
}

// With MF_POPUP the id argument carries the popup's handle. The bar owns the popup from then on
// and destroys it along with itself.
void AppendPopup(HMENU bar, HMENU popup, const char* title) {
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
}

}  // namespace

HMENU BuildMenuBar(HMENU* windowMenu) {
  HMENU bar = CreateMenu();
  *windowMenu = CreatePopupMenu();
  AppendPopup(bar, FileMenu(), "&File");
  AppendPopup(bar, PluginsMenu(), "&Plugins");
  AppendPopup(bar, *windowMenu, "&Window");
  return bar;
}

void OnMenu(HWND main, UINT id) {
  Document* active = ActiveDocument();
  switch (id) {
    case kMenuNew: NewDocument("", ""); break;
    case kMenuOpen: OpenWithDialog(main); break;
    case kMenuSave:  // a new document has no file yet: the user names one
      if (active && active->path.empty()) SaveDocumentAs(main, active);
      else if (active) SaveDocument(active);
      break;
    case kMenuSaveAs: if (active) SaveDocumentAs(main, active); break;
    case kMenuClose: if (active) CloseDocument(active); break;
    // Destroying the window brings WM_DESTROY, whose handler posts the quit message that ends the
    // program's loop.
    case kMenuExit: DestroyWindow(main); break;
    case kMenuRunPlugin: Session().run(); break;
    case kMenuAboutPlugin:
      MessageBoxA(main, Session().pluginAbout().c_str(), "Plug-in", MB_OK | MB_ICONINFORMATION);
      break;
  }
}

void ShowPluginTitle(HWND main, const std::string& pluginTitle) {
  std::string title = "&Run " + pluginTitle;
  Log("host menu " + Quote(title));
  // By command, the menu bar's popups are searched too.
  ModifyMenuA(GetMenu(main), kMenuRunPlugin, MF_BYCOMMAND | MF_STRING, kMenuRunPlugin, title.c_str());
  DrawMenuBar(main);
}

}  // namespace qzhost
