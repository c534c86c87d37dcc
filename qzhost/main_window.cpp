/*
 * Runs the main MDI window of a small editor host: it keeps the open documents, shows each as a
 * tab and as a child window holding an editor, and starts a plug-in from the menu or a posted
 * message. CreateHostWindows must come first, since it sets the globals and creates the frame
 * whose WM_CREATE handler builds the menu, tabs and MDI client. A document's number ties its tab
 * to its entry in the shared list, while window handles lead back to it through FindDocument.
 * MainProc sends the range of host commands to OnHostCommand and other messages to the menu, tab
 * and run handlers.
 */
#include "qzhost/main_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "host/messages.h"
#include "qzhost/automation.h"
#include "qzhost/clipboard_formats.h"
#include "qzhost/editor_window.h"
#include "qzhost/log.h"
#include "qzhost/measure.h"
#include "qzhost/plugin_host.h"

namespace qzhost {
namespace {

const char kMainClass[] = "QZHostMain";
const char kDocumentClass[] = "QZHostDocument";
constexpr int kTabsHeight = 26;

// The MDI client numbers the child entries of the Window menu from kMenuFirstChild up, so that id
// must stay above the others. MainProc takes the lower ids as its own and leaves the rest to
// DefFrameProcA.
enum MenuId : UINT {
  kMenuNew = 1001, kMenuOpen, kMenuSave, kMenuClose, kMenuExit,
  kMenuRunPlugin = 2001, kMenuAboutPlugin,
  kMenuFirstChild = 3000,
};

// One open text with its windows. The handles stay null until the frame's WM_CREATE, and the
// object is freed in the frame's WM_DESTROY, so a pointer to it must not be used after closing.
struct Document {
  int number;
  std::string path;  // empty for a new document
  std::string name;
  TextBuffer buffer;
  HWND frame = nullptr;
  HWND edit = nullptr;
};

HINSTANCE instance;
HWND mainWindow, mdiClient, tabs;
HMENU pluginMenu;
// Points at the caller's Options, which must therefore outlive the windows.
const Options* options;
// The unique_ptr keeps each Document at a fixed address while the vector changes. The raw pointers
// given to the MDI child, to CreateEditor and to callers rely on that.
std::vector<std::unique_ptr<Document>> documents;
// Numbers start at 1 and are not reused, so 0 matches no document and OpenDocument can return -1
// for failure.
int nextNumber = 1;
// Runs started from the menu count too, and so use up options->runs.
int runsStarted = 0;

// The entry at index i names message kFirstHostCommand + i, so the order matters: 2526 gives index
// 2, SAVECURRENT. The 34 entries cover 2524 to 2557, and a change in their number must change
// kLastHostCommand too.
const char* const kHostCommands[] = {
    "UNLOADPLUGIN", "OPENFILE", "SAVECURRENT", "SAVEALL", "CLOSEALL", "COMPILEACTIVEFILE",
    "COMPILEPROJECT", "VOLECOMPILEPROJECT", "ISVOLEACTIVE", "NEWDOCUMENT", "SHOWOPENDIALOG",
    "CLOSE", "SHOWPRINTDIALOG", "COMMANDPROMPT", "EXIT", "SHOWEDITOROPTIONS",
    "SHOWENVIRONMENTOPTIONS", "SHOWARRANGETABS", "SHOWCODEANALYZER", "SHOWCODETIP",
    "SHOWFILEASSOCIATIONS", "SHOWPLUGINS", "SHOWFUNCTIONLIST", "NEWPROJECT", "OPENPROJECT",
    "CLOSEPROJECT", "SAVEPROJECT", "SAVEPROJECTAS", "COMPILERDEFAULTS", "PRIMARYFILE",
    "COMMANDLINE", "CUSTOMHELP", "GETEDITOROPTIONS", "SETEDITOROPTIONS",
};
constexpr UINT kFirstHostCommand = 2524;
constexpr UINT kLastHostCommand = 2557;
// Each value must agree with its place in kHostCommands: NEWDOCUMENT is at index 9, hence 2524 + 9
// = 2533.
enum : UINT {
  kSaveCurrent = 2526, kSaveAll = 2527, kCloseAll = 2528, kNewDocument = 2533, kClose = 2535,
};

// Takes a frame or an editor handle. Pass no null: a document whose windows are not created yet
// has null handles and would match it.
Document* FindDocument(HWND window) {
  for (auto& d : documents)
    if (d->frame == window || d->edit == window) return d.get();
  return nullptr;
}

// Asks the MDI client each time instead of keeping a copy that could go stale. Null when no child
// is active.
Document* ActiveDocument() {
  HWND child = reinterpret_cast<HWND>(SendMessageA(mdiClient, WM_MDIGETACTIVE, 0, 0));
  return child ? FindDocument(child) : nullptr;
}

// Tab positions shift when a tab is deleted, so the tab is found by the document number stored in
// its lParam.
int TabIndexOf(const Document* d) {
  for (int i = 0, n = TabCtrl_GetItemCount(tabs); i < n; ++i) {
    TCITEMA item{};
    item.mask = TCIF_PARAM;
    TabCtrl_GetItem(tabs, i, &item);
    if (item.lParam == d->number) return i;
  }
  return -1;
}

// Binary mode keeps line breaks and zero bytes as they are in the file. False means that it could
// not be opened; an empty file gives true and adds nothing.
bool ReadFileText(const std::string& path, std::string* text) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text->append(chunk, n);
  std::fclose(f);
  return true;
}

bool SaveDocument(Document* d) {
  if (d->path.empty()) return false;  // a new document has nowhere to go yet
  FILE* f = std::fopen(d->path.c_str(), "wb");
  if (!f) return false;
  std::string text = d->buffer.Text();
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose writes out what is still buffered, so its result counts as well. It stands before ok in
  // the expression so that the file is closed even after a short write.
  ok = std::fclose(f) == 0 && ok;
  Log("host save doc:" + Dec(d->number) + " " + Quote(d->path) + (ok ? " ok" : " failed"));
  return ok;
}

// The order matters: creating the child window sends it WM_CREATE and its activation before the
// call returns, and those handlers need the document in the list and its tab in place.
Document* NewDocument(const std::string& path, const std::string& text) {
  auto d = std::make_unique<Document>();
  d->number = nextNumber++;
  d->path = path;
  std::size_t slash = path.find_last_of("\\/:");
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
  // name. For "C:\a\b.txt" the name is "b.txt".
  d->name = path.empty() ? "Untitled " + Dec(d->number) : path.substr(slash + 1);
  d->buffer.SetText(text);
  Document* doc = d.get();
  documents.push_back(std::move(d));
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = const_cast<char*>(doc->name.c_str());
  item.lParam = doc->number;
  TabCtrl_InsertItem(tabs, TabCtrl_GetItemCount(tabs), &item);
  // The document travels as the lParam of the MDICREATESTRUCT, where OnDocumentCreate picks it up
  // and fills in the handles.
  doc->frame = CreateMDIWindowA(kDocumentClass, doc->name.c_str(), WS_MAXIMIZE, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, mdiClient, instance,
                                reinterpret_cast<LPARAM>(doc));
  return doc;
}

// --- the host commands that a plug-in sends to the main window -------------

LRESULT OnHostCommand(UINT message, WPARAM wParam, LPARAM) {
  // Looked up before the switch, so kNewDocument does not change what it refers to. It is null
  // when no document is active.
  Document* active = ActiveDocument();
  switch (message) {
    case qz::UNLOADPLUGIN: OnUnloadRequest(wParam); return 0;
    case kNewDocument: {
      Document* d = NewDocument("", "");
      Log("host new doc:" + Dec(d->number));
      return 1;
    }
    case kSaveCurrent: return active && SaveDocument(active) ? 1 : 0;
    case kSaveAll: {
      bool ok = true;
      // The save stands before ok, so one failure does not keep later documents from being saved.
      // Documents without a path are passed over and count as success.
      for (auto& d : documents) ok = (d->path.empty() || SaveDocument(d.get())) && ok;
      return ok ? 1 : 0;
    }
    case kClose:
      if (!active) return 0;
      // Logged first, because WM_MDIDESTROY frees the document before SendMessageA returns.
      Log("host close doc:" + Dec(active->number));
      SendMessageA(mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(active->frame), 0);
      return 1;
    case kCloseAll:
      Log("host close all");
      // Destroying a frame makes OnDocumentDestroy erase its entry during the call, so the list
      // shrinks and index 0 is the next document.
      while (!documents.empty())
        SendMessageA(mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(documents[0]->frame), 0);
      return 1;
  }
  // The name is not null here, as MainProc passes on only messages within the table's range.
  Log(std::string("host ignored ") + HostCommandName(message));
  return 0;
}

// --- main window -----------------------------------------------------------

void UpdatePluginMenu() {
  std::string title = "&Run " + PluginTitle();
  ModifyMenuA(pluginMenu, kMenuRunPlugin, MF_BYCOMMAND | MF_STRING, kMenuRunPlugin, title.c_str());
  DrawMenuBar(mainWindow);
}

// Performs one run and posts what comes next. A request during a run is dropped without being
// counted. With options->runs at 3, the first two runs each post kRunMessage, and the third posts
// kFinishMessage if exitWhenDone is set.
void OnRunPlugin() {
  if (PluginRunning()) return;
  ++runsStarted;
  if (options->memoryReport) LogMemory("before-run " + Dec(runsStarted));
  if (!PluginLoaded() && LoadPlugin(options->pluginPath)) QueryPlugin();
  // Also covers a plug-in that was loaded before this call, and a failed load skips the run but
  // not the clean-up and posting below.
  if (PluginLoaded() && QueryPlugin()) {
    UpdatePluginMenu();
    HWND edit = ActiveEditor();
    RunPlugin({mainWindow, edit, mdiClient, tabs});
  }
  RunEnded();
  ForgetKey();
  UpdatePluginMenu();
  // Behind the plug-in's two UNLOADPLUGIN posts: the next run loads the DLL again.
  if (runsStarted < options->runs) PostMessageA(mainWindow, kRunMessage, 0, 0);
  else if (options->exitWhenDone) PostMessageA(mainWindow, kFinishMessage, 0, 0);
}

void LogClipboard() {
  if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(mainWindow)) {
    Log("clipboard none");
    return;
  }
  // The handle still belongs to the clipboard, so it is unlocked after use but not freed, and its
  // text is read before CloseClipboard.
  HANDLE data = GetClipboardData(CF_TEXT);
  const char* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  Log("clipboard text=" + Quote(text));
  if (text) GlobalUnlock(data);
  CloseClipboard();
}

// Ends an unattended session. The logging must come before DestroyWindow, which destroys the child
// windows and so empties the document list. WM_DESTROY then makes Failure() the exit code of the
// message loop.
void OnFinish() {
  WaitForActions();
  if (options->memoryReport) LogMemory("end runs=" + Dec(runsStarted));
  if (options->memoryReport) LogMemoryGrowth();
  LogDocuments("after");
  LogClipboard();
  LogClipboardFormats(*options);
  Log("host exit " + Dec(Failure()));
  DestroyWindow(mainWindow);
}

void OpenWithDialog() {
  char path[MAX_PATH] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = mainWindow;
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.Flags = OFN_FILEMUSTEXIST;
  if (GetOpenFileNameA(&ofn)) OpenDocument(path);
}

void OnMenu(UINT id) {
  Document* active = ActiveDocument();
  switch (id) {
    case kMenuNew: NewDocument("", ""); break;
    case kMenuOpen: OpenWithDialog(); break;
    case kMenuSave: if (active) SaveDocument(active); break;
    case kMenuClose:
      if (active) SendMessageA(mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(active->frame), 0);
      break;
    case kMenuExit: DestroyWindow(mainWindow); break;
    case kMenuRunPlugin: OnRunPlugin(); break;
    case kMenuAboutPlugin:
      MessageBoxA(mainWindow, PluginAbout().c_str(), "Plug-in", MB_OK | MB_ICONINFORMATION);
      break;
  }
}

// Gives the Window menu back separately because the MDI client needs its handle to list the
// children there. Once SetMenu attaches the bar, the menus are destroyed with the window.
HMENU BuildMenu(HMENU* windowMenu) {
  HMENU bar = CreateMenu(), file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, kMenuNew, "&New");
  AppendMenuA(file, MF_STRING, kMenuOpen, "&Open...");
  AppendMenuA(file, MF_STRING, kMenuSave, "&Save");
  AppendMenuA(file, MF_STRING, kMenuClose, "&Close");
  AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(file, MF_STRING, kMenuExit, "E&xit");
  pluginMenu = CreatePopupMenu();
  AppendMenuA(pluginMenu, MF_STRING, kMenuRunPlugin, "&Run");
  AppendMenuA(pluginMenu, MF_STRING, kMenuAboutPlugin, "&About the plug-in...");
  *windowMenu = CreatePopupMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(pluginMenu), "&Plugins");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(*windowMenu), "&Window");
  return bar;
}

void OnMainCreate(HWND window) {
  // Set here because WM_CREATE runs before CreateWindowExA returns the handle.
  mainWindow = window;
  HMENU windowMenu;
  SetMenu(window, BuildMenu(&windowMenu));
  tabs = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 10,
                         kTabsHeight, window, nullptr, instance, nullptr);
  SendMessageA(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  CLIENTCREATESTRUCT ccs{windowMenu, kMenuFirstChild};
  mdiClient = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", "",
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0,
                              kTabsHeight, 10, 10, window, nullptr, instance, &ccs);
}

void OnMainSize(int width, int height) {
  MoveWindow(tabs, 0, 0, width, kTabsHeight, TRUE);
  MoveWindow(mdiClient, 0, kTabsHeight, width, height - kTabsHeight, TRUE);
}

// If no tab is selected, the item stays zeroed and its number 0 matches no document.
void OnTabChange() {
  TCITEMA item{};
  item.mask = TCIF_PARAM;
  TabCtrl_GetItem(tabs, TabCtrl_GetCurSel(tabs), &item);
  for (auto& d : documents)
    if (d->number == item.lParam)
      SendMessageA(mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(d->frame), 0);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= kFirstHostCommand && message <= kLastHostCommand)
    return OnHostCommand(message, wParam, lParam);
  switch (message) {
    case WM_CREATE: OnMainCreate(window); return 0;
    // Returns without DefFrameProcA, which would stretch the MDI client over the whole client area
    // and cover the tabs.
    case WM_SIZE: OnMainSize(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) < kMenuFirstChild) OnMenu(LOWORD(wParam));
      // Goes on to DefFrameProcA, which activates the child chosen in the Window menu.
      break;
    case WM_NOTIFY:
      if (reinterpret_cast<NMHDR*>(lParam)->code == TCN_SELCHANGE) OnTabChange();
      return 0;
    case kRunMessage: OnRunPlugin(); return 0;
    case kFinishMessage: OnFinish(); return 0;
    case WM_DESTROY: PostQuitMessage(Failure()); return 0;
  }
  return DefFrameProcA(window, mdiClient, message, wParam, lParam);
}

// --- document windows --------------------------------------------------------

void OnDocumentCreate(HWND frame, const CREATESTRUCTA* create) {
  auto* mdi = static_cast<const MDICREATESTRUCTA*>(create->lpCreateParams);
  auto* d = reinterpret_cast<Document*>(mdi->lParam);
  d->frame = frame;
  d->edit = CreateEditor(frame, &d->buffer);
}

// Both the child losing activation and the one gaining it get WM_MDIACTIVATE, so only the one
// named in lParam acts. TabCtrl_SetCurSel sends no TCN_SELCHANGE, so this does not call back into
// OnTabChange.
void OnDocumentActivate(HWND frame, HWND activated) {
  Document* d = FindDocument(frame);
  if (!d || activated != frame) return;
  TabCtrl_SetCurSel(tabs, TabIndexOf(d));
  SetFocus(d->edit);
}

void OnDocumentDestroy(HWND frame) {
  for (auto it = documents.begin(); it != documents.end(); ++it) {
    if ((*it)->frame != frame) continue;
    // The tab goes first, while the document still exists to supply its number.
    TabCtrl_DeleteItem(tabs, TabIndexOf(it->get()));
    documents.erase(it);
    return;
  }
}

LRESULT CALLBACK DocumentProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: OnDocumentCreate(frame, reinterpret_cast<CREATESTRUCTA*>(lParam)); break;
    case WM_SIZE:
      if (Document* d = FindDocument(frame)) MoveWindow(d->edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      break;  // DefMDIChildProc keeps the MDI state
    case WM_MDIACTIVATE: OnDocumentActivate(frame, reinterpret_cast<HWND>(lParam)); break;
    case WM_SETFOCUS:
      if (Document* d = FindDocument(frame)) SetFocus(d->edit);
      return 0;
    case WM_DESTROY: OnDocumentDestroy(frame); break;
  }
  return DefMDIChildProcA(frame, message, wParam, lParam);
}

bool RegisterClasses() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  // Windows takes a system colour as a class brush in the form of its index plus 1.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = kMainClass;
  if (!RegisterClassA(&wc)) return false;
  wc.lpfnWndProc = DocumentProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kDocumentClass;
  if (!RegisterClassA(&wc)) return false;
  return RegisterEditorClass(instance);
}

}  // namespace

// Needs opts to stay alive after the call. Both globals are set before any window exists, because
// WM_CREATE handlers use the instance.
bool CreateHostWindows(HINSTANCE hInstance, const Options& opts) {
  instance = hInstance;
  options = &opts;
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES};
  InitCommonControlsEx(&icc);
  if (!RegisterClasses()) return false;
  HWND w = CreateWindowExA(0, kMainClass, "QZ host (stand-in)", WS_OVERLAPPEDWINDOW |
                           WS_CLIPCHILDREN, 40, 30, 760, 520, nullptr, nullptr, instance, nullptr);
  if (!w) return false;
  ShowWindow(w, SW_SHOW);
  UpdateWindow(w);
  // Must follow window creation, as pluginMenu is made in WM_CREATE.
  UpdatePluginMenu();
  return true;
}

HWND MainWindow() { return mainWindow; }

HWND ActiveEditor() {
  Document* d = ActiveDocument();
  return d ? d->edit : nullptr;
}

// The pointer is valid until that document is closed.
TextBuffer* ActiveBuffer() {
  Document* d = ActiveDocument();
  return d ? &d->buffer : nullptr;
}

int OpenDocument(const std::string& path) {
  std::string text;
  if (!ReadFileText(path, &text)) {
    Log("host open " + Quote(path) + " failed");
    return -1;
  }
  Document* d = NewDocument(path, text);
  Log("host open doc:" + Dec(d->number) + " " + Quote(path) + " lines=" + Dec(d->buffer.LineCount()));
  return d->number;
}

void LogDocuments(const char* when) {
  for (auto& d : documents) {
    Position c = d->buffer.caret(), a = d->buffer.anchor();
    Log("doc " + Dec(d->number) + " " + when + " name=" + Quote(d->name) +
        " lines=" + Dec(d->buffer.LineCount()) + " caret=" + Dec(c.line) + ":" + Dec(c.column) +
        " anchor=" + Dec(a.line) + ":" + Dec(a.column));
    for (int i = 0; i < d->buffer.LineCount(); ++i)
      Log("doc " + Dec(d->number) + " " + when + " line " + Dec(i) + " " + Quote(d->buffer.Line(i)));
  }
}

// Gives names for the log such as "edit:2" or "doc:2", and an empty one for null or a window that
// is not among the host's.
std::string HostWindowName(HWND window) {
  if (!window) return "";
  if (window == mainWindow) return "main";
  if (window == mdiClient) return "mdiclient";
  if (window == tabs) return "tabs";
  Document* d = FindDocument(window);
  if (!d) return "";
  return (window == d->edit ? "edit:" : "doc:") + Dec(d->number);
}

bool IsHostEditor(HWND window) {
  Document* d = window ? FindDocument(window) : nullptr;
  return d && d->edit == window;
}

const char* HostCommandName(UINT message) {
  if (message < kFirstHostCommand || message > kLastHostCommand) return nullptr;
  return kHostCommands[message - kFirstHostCommand];
}

}  // namespace qzhost
