/*
 * Keeps the list of open documents in step with two sets of windows, the tabs and the MDI
 * children. NewDocument builds the record, its tab and then its window; from there the window
 * messages drive the rest, as activation selects the tab and destruction removes the tab and frees
 * the record. A tab is tied to its document by the document number in its lParam, a window by the
 * handles in the record. CreateDocumentArea must run before any document is made, as the functions
 * here send to its two windows.
 */
#include "standin/windows/documents.h"

#include <commctrl.h>

#include "standin/base/log.h"
#include "standin/windows/editor_window.h"
#include "standin/windows/menus.h"
#include "standin/windows/window_class.h"

namespace qzhost {
namespace {

const char kDocumentClass[] = "QZHostDocument";
constexpr int kTabsHeight = 26;

// Owns the documents. Each is held by its own pointer, so a Document* stays valid while the vector
// grows or other entries are erased. Numbers are not reused after a close.
struct DocumentArea {
  HWND mdiClient = nullptr;
  HWND tabs = nullptr;
  std::vector<std::unique_ptr<Document>> open;
  int nextNumber = 1;
} area;

// Searches by number rather than by position in area.open, so the two orders need not agree. Gives
// -1 when no tab carries the number.
int TabIndexOf(const Document* d) {
  for (int i = 0, n = TabCtrl_GetItemCount(area.tabs); i < n; ++i) {
    TCITEMA item{};
    item.mask = TCIF_PARAM;
    TabCtrl_GetItem(area.tabs, i, &item);
    if (item.lParam == d->number) return i;
  }
  return -1;
}

void AddTab(const Document* d) {
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = const_cast<char*>(d->name.c_str());
  item.lParam = d->number;
  TabCtrl_InsertItem(area.tabs, TabCtrl_GetItemCount(area.tabs), &item);
}

// --- document windows --------------------------------------------------------

void OnDocumentCreate(HWND frame, const CREATESTRUCTA* create) {
  // For an MDI child the create parameter is the client's MDICREATESTRUCT, and its lParam is the
  // Document that NewDocument passed. The frame is stored here, before CreateMDIWindowA returns,
  // because FindDocument needs it for the messages sent during creation.
  auto* mdi = static_cast<const MDICREATESTRUCTA*>(create->lpCreateParams);
  auto* d = reinterpret_cast<Document*>(mdi->lParam);
  d->frame = frame;
  d->edit = CreateEditor(frame, &d->buffer);
}

void OnDocumentSize(HWND frame, int width, int height) {
  if (Document* d = FindDocument(frame)) MoveWindow(d->edit, 0, 0, width, height, TRUE);
}

void OnDocumentActivate(HWND frame, HWND activated) {
  Document* d = FindDocument(frame);
  // Both the child losing activation and the one gaining it get this message; only the one gaining
  // it may move the tab and the focus.
  if (!d || activated != frame) return;
  TabCtrl_SetCurSel(area.tabs, TabIndexOf(d));
  SetFocus(d->edit);
}

void OnDocumentFocus(HWND frame) {
  if (Document* d = FindDocument(frame)) SetFocus(d->edit);
}

void OnDocumentDestroy(HWND frame) {
  for (auto it = area.open.begin(); it != area.open.end(); ++it) {
    if ((*it)->frame != frame) continue;
    // The tab goes first, since TabIndexOf reads the number from the document that erase then
    // frees together with its buffer.
    TabCtrl_DeleteItem(area.tabs, TabIndexOf(it->get()));
    area.open.erase(it);
    return;
  }
}

LRESULT CALLBACK DocumentProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {  // DefMDIChildProc keeps the MDI state, so most messages go on to it
    case WM_CREATE: OnDocumentCreate(frame, reinterpret_cast<CREATESTRUCTA*>(lParam)); break;
    case WM_SIZE: OnDocumentSize(frame, LOWORD(lParam), HIWORD(lParam)); break;
    case WM_MDIACTIVATE: OnDocumentActivate(frame, reinterpret_cast<HWND>(lParam)); break;
    // Answered here without the default handling, so the focus stays with the editor and not with
    // the frame around it.
    case WM_SETFOCUS: OnDocumentFocus(frame); return 0;
    case WM_DESTROY: OnDocumentDestroy(frame); break;
  }
  return DefMDIChildProcA(frame, message, wParam, lParam);
}

// The file's path made whole, as the host's title bar shows it.
std::string WholePath(const std::string& path) {
  char whole[MAX_PATH];
  // On success the length excludes the final zero; a buffer too small gives the size needed, and a
  // failure gives 0. In both of the latter cases the path is shown as it was given.
  DWORD n = GetFullPathNameA(path.c_str(), sizeof whole, whole, nullptr);
  return n > 0 && n < sizeof whole ? std::string(whole, n) : path;
}

void SetNames(Document* d, const std::string& path) {
  d->path = path;
  // Takes what follows the last separator or drive colon: "C:\a\b.txt" gives "b.txt". With no
  // separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the name.
  d->name = path.empty() ? "Untitled " + Dec(d->number) : path.substr(path.find_last_of("\\/:") + 1);
  d->title = path.empty() ? d->name : WholePath(path);
}

void LogTitle(const Document* d) { Log("host title doc:" + Dec(d->number) + " " + Quote(d->title)); }

}  // namespace

bool RegisterDocumentClass(HINSTANCE instance) {
  return RegisterWindowClass(instance, kDocumentClass, DocumentProc, COLOR_WINDOW);
}

void CreateDocumentArea(HWND main, HMENU windowMenu) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  area.tabs = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                              10, kTabsHeight, main, nullptr, instance, nullptr);
  SendMessageA(area.tabs, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  // The MDI client adds the document windows to this menu and numbers them upward from the given
  // id.
  CLIENTCREATESTRUCT ccs{windowMenu, kFirstDocumentMenuId};
  // No scroll bars of its own: each document's editor has those that follow its view.
  area.mdiClient = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", "",
                                   WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, kTabsHeight, 10, 10,
                                   main, nullptr, instance, &ccs);
}

void PlaceDocumentArea(int width, int height) {
  MoveWindow(area.tabs, 0, 0, width, kTabsHeight, TRUE);
  MoveWindow(area.mdiClient, 0, kTabsHeight, width, height - kTabsHeight, TRUE);
}

HWND MdiClient() { return area.mdiClient; }
HWND Tabs() { return area.tabs; }

void OnTabChange() {
  TCITEMA item{};
  item.mask = TCIF_PARAM;
  // If no tab is selected the lParam stays 0, which matches no document, as numbers start at 1.
  TabCtrl_GetItem(area.tabs, TabCtrl_GetCurSel(area.tabs), &item);
  for (auto& d : area.open)
    if (d->number == item.lParam)
      SendMessageA(area.mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(d->frame), 0);
}

Document* NewDocument(const std::string& path, const std::string& text) {
  auto d = std::make_unique<Document>();
  // SetNames needs the number for "Untitled N", so it is given out first.
  d->number = area.nextNumber++;
  SetNames(d.get(), path);
  d->buffer.SetText(text);
  Document* doc = d.get();
  // The record is in the list and has its tab before the window exists: creating the window
  // already sends messages whose handlers look up both.
  area.open.push_back(std::move(d));
  AddTab(doc);
  doc->frame = CreateMDIWindowA(kDocumentClass, doc->title.c_str(), WS_MAXIMIZE, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, area.mdiClient,
                                GetModuleHandleA(nullptr), reinterpret_cast<LPARAM>(doc));
  LogTitle(doc);
  return doc;
}

void NameDocument(Document* d, const std::string& path) {
  SetNames(d, path);
  TCITEMA item{};
  // Only the text is masked in, so the tab keeps the number in its lParam.
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(d->name.c_str());
  TabCtrl_SetItem(area.tabs, TabIndexOf(d), &item);
  SetWindowTextA(d->frame, d->title.c_str());
  LogTitle(d);
}

// OnDocumentDestroy runs inside this call and frees the document, so d must not be used
// afterwards. CloseAllDocuments counts on that removal to reach the end of its loop.
void CloseDocument(Document* d) {
  SendMessageA(area.mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(d->frame), 0);
}

void CloseAllDocuments() {
  while (!area.open.empty()) CloseDocument(area.open.front().get());
}

const std::vector<std::unique_ptr<Document>>& AllDocuments() { return area.open; }

// Matches either the frame or the editor. IsHostEditor and DocumentWindowName rule out a null
// window first, because a document still being created has null handles that would match it.
Document* FindDocument(HWND window) {
  for (auto& d : area.open)
    if (d->frame == window || d->edit == window) return d.get();
  return nullptr;
}

Document* ActiveDocument() {
  HWND child = reinterpret_cast<HWND>(SendMessageA(area.mdiClient, WM_MDIGETACTIVE, 0, 0));
  return child ? FindDocument(child) : nullptr;
}

HWND ActiveEditor() {
  Document* d = ActiveDocument();
  return d ? d->edit : nullptr;
}

bool IsHostEditor(HWND window) {
  Document* d = window ? FindDocument(window) : nullptr;
  return d && d->edit == window;
}

std::string DocumentWindowName(HWND window) {
  Document* d = window ? FindDocument(window) : nullptr;
  if (!d) return "";
  return (window == d->edit ? "edit:" : "doc:") + Dec(d->number);
}

void LogDocuments(const char* when) {
  for (auto& d : area.open) {
    std::string prefix = "doc " + Dec(d->number) + " " + when;
    Position c = d->buffer.caret(), a = d->buffer.anchor();
    Log(prefix + " name=" + Quote(d->name) + " lines=" + Dec(d->buffer.LineCount()) +
        " caret=" + Dec(c.line) + ":" + Dec(c.column) + " anchor=" + Dec(a.line) + ":" + Dec(a.column));
    for (int i = 0; i < d->buffer.LineCount(); ++i)
      Log(prefix + " line " + Dec(i) + " " + Quote(d->buffer.Line(i)));
  }
}

}  // namespace qzhost
