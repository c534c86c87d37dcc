/*
 * Registers the window classes, creates the main window and routes its messages: host commands
 * first, then sizes, menu commands, tab changes and the two session messages. CreateHostWindows
 * copies the session's callbacks before it makes the window, because the menu, the host commands
 * and the window's own messages call them through Session(). What MainProc leaves open goes to
 * DefFrameProcA, as an MDI frame requires.
 */
#include "standin/windows/main_window.h"

#include <commctrl.h>

#include "standin/base/host_process.h"
#include "standin/base/log.h"
#include "standin/windows/documents.h"
#include "standin/windows/editor_window.h"
#include "standin/windows/host_commands.h"
#include "standin/windows/menus.h"
#include "standin/windows/output_pane.h"
#include "standin/windows/window_class.h"

namespace qzhost {
namespace {

const char kMainClass[] = "QZHostMain";

HWND mainWindow;
SessionCalls session;

// WM_CREATE arrives while CreateWindowExA is still running, so the handle is kept here:
// MainWindow() then already answers while the child windows are made.
void OnCreate(HWND window) {
  mainWindow = window;
  HMENU windowMenu;
  SetMenu(window, BuildMenuBar(&windowMenu));
  CreateDocumentArea(window, windowMenu);
  CreateOutputPane(window);
}

// The pane is placed first, since it answers with the height left for the documents: of 400 pixels
// it takes 110 and leaves 290.
void OnSize(int width, int height) { PlaceDocumentArea(width, PlaceOutputPane(width, height)); }

void OnCommand(WPARAM wParam) {
  if (LOWORD(wParam) < kFirstDocumentMenuId) OnMenu(mainWindow, LOWORD(wParam));
}

void OnNotify(const NMHDR* header) {
  if (header->code == TCN_SELCHANGE) OnTabChange();
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsHostCommand(message)) return OnHostCommand(message, wParam);
  switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    // Ends here on purpose: DefFrameProcA would answer WM_SIZE by stretching the MDI client over
    // the whole client area, tabs and pane included.
    case WM_SIZE: OnSize(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_COMMAND: OnCommand(wParam); break;  // on to DefFrameProc: the Window menu's entries
    case WM_NOTIFY: OnNotify(reinterpret_cast<NMHDR*>(lParam)); return 0;
    case kRunMessage: session.run(); return 0;
    case kFinishMessage: session.finish(); return 0;
    case WM_DESTROY: PostQuitMessage(Failure()); return 0;
  }
  return DefFrameProcA(window, MdiClient(), message, wParam, lParam);
}

bool RegisterMainClass(HINSTANCE instance) {
  return RegisterWindowClass(instance, kMainClass, MainProc, COLOR_APPWORKSPACE);
}

}  // namespace

bool CreateHostWindows(HINSTANCE instance, const SessionCalls& calls) {
  session = calls;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES};
  InitCommonControlsEx(&icc);
  if (!RegisterMainClass(instance) || !RegisterDocumentClass(instance) ||
      !RegisterEditorClass(instance))
    return false;
  HWND w = CreateWindowExA(0, kMainClass, "QZ host (stand-in)", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                           40, 30, 760, 520, nullptr, nullptr, instance, nullptr);
  if (!w) return false;
  ShowWindow(w, SW_SHOW);
  UpdateWindow(w);
  return true;
}

HWND MainWindow() { return mainWindow; }
const SessionCalls& Session() { return session; }

// Null is tested first, because mainWindow is null too until the window exists, and a null handle
// would then be named main.
std::string HostWindowName(HWND window) {
  if (!window) return "";
  if (window == mainWindow) return "main";
  if (window == MdiClient()) return "mdiclient";
  if (window == Tabs()) return "tabs";
  return DocumentWindowName(window);
}

std::string WindowName(HWND window) {
  if (!window) return "0";
  std::string name = HostWindowName(window);
  return name.empty() ? Hex(reinterpret_cast<unsigned long>(window)) : name;
}

}  // namespace qzhost
