// A fake host for the native tests: the seam of platform/system.h answered by
// an in-memory model of the host's windows, the clipboard, global memory,
// message boxes, a folder listing and the module's path.
//
// Each test makes a HostGuard; it builds a fresh fake and resets the plug-in's
// host context, so nothing leaks from one test into the next.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/system.h"

namespace fake {

using sys::LParam;
using sys::LResult;
using sys::Window;
using sys::WParam;

using WindowProc = std::function<LResult(Window, unsigned, WParam, LParam)>;

// One SendMessage or PostMessage as the fake saw it.
struct Call {
  Window window;
  unsigned message;
  WParam wParam;
  LParam lParam;
  LResult result;
  bool posted;
};

struct ShownBox {
  Window owner;
  bool hasText, hasCaption;  // false when the pointer was null
  std::string text, caption;
  unsigned style;
};

// An editor control: lines, a caret and a selection end, counted from 0.
struct Editor {
  std::vector<std::string> lines{""};
  std::int32_t caretLine = 0, caretColumn = 0;
  std::int32_t selectionEndLine = 0, selectionEndColumn = 0;
  LResult replaceResult = 1;  // what REPLACETEXT answers
  LResult commandResult = 1;  // what a known EXECUTECMD answers
  std::vector<std::pair<WParam, LParam>> commands;  // every EXECUTECMD received
  // Models any command but PASTE when set; its result is the command's.
  std::function<LResult(Editor&, WParam, LParam)> onCommand;

  std::string Text() const;  // lines joined with "\r\n"
  void SetText(const std::string& text);
};

struct MemoryBlock {
  unsigned flags = 0;
  std::vector<char> bytes;
  int locks = 0;
  bool freed = false;
};

struct ClipboardState {
  sys::GlobalHandle data = 0;  // the CF_TEXT block, owned by the clipboard
  bool open = false;
  Window openedWith = ~Window{0};
  Window heldOpenBy = 0;       // another window that holds it open
  bool refuseData = false;     // SetClipboardData fails
  int opens = 0, empties = 0;
};

class Host {
 public:
  Host();

  // --- windows ---
  Window AddWindow(WindowProc proc, Window parent = 0, int id = 0);
  void RemoveWindow(Window window);
  bool IsWindow(Window window) const { return windows_.count(window) != 0; }
  LResult Send(Window window, unsigned message, WParam wParam, LParam lParam);
  Window Child(Window parent, int id) const;

  // The stand-in host's windows: a main window that records and answers with
  // set values, an MDI client that names its active child, documents with an editor.
  Window main = 0, mdiClient = 0;
  std::map<unsigned, LResult> mainAnswers;  // message -> result; others give 0
  Window activeChild = 0;
  Window AddDocument(const std::string& text = "");  // gives the document window
  Editor& EditorOf(Window document);
  Window EditorWindowOf(Window document) const;

  std::vector<Call> calls;  // every message sent or posted by the plug-in, in order
  std::vector<Call> CallsTo(Window window) const;
  std::vector<unsigned> MessagesSent() const;  // just the numbers, in order
  std::vector<std::pair<Window, bool>> enableCalls;  // EnableWindow(window, enable)
  std::vector<Window> focusCalls;                    // SetFocus(window)

  // --- message boxes ---
  std::vector<ShownBox> boxes;
  std::function<int(const ShownBox&)> onMessageBox;  // runs while the box is "shown"

  // --- clipboard and global memory ---
  ClipboardState clipboard;
  bool failAlloc = false, failLock = false;
  std::map<sys::GlobalHandle, MemoryBlock> memory;
  void PutClipboardText(const std::string& text);  // as another program would
  bool ClipboardHasText() const { return clipboard.data != 0; }
  std::string ClipboardText() const;               // up to the first zero byte
  std::vector<char> ClipboardBlock() const;        // the whole block
  int LiveBlocksNotOnClipboard() const;            // allocated, not freed, not the clipboard's

  // --- the script's heaps and the clock ---
  struct HeapRecord {
    std::map<void*, std::size_t> blocks;  // live blocks and their sizes
    std::size_t bytes = 0, peakBytes = 0;
    std::size_t blocksLeftAtDestroy = 0;
  };
  std::map<sys::Heap, HeapRecord> heaps;  // the live ones
  HeapRecord lastDestroyedHeap;           // its blocks gone, its figures kept
  bool failHeapCreate = false;
  long heapAllocationsLeft = -1;  // allocations and growths that still succeed; -1: all do
  std::uint32_t tickCount = 0;    // what GetTickCount gives
  std::uint32_t tickStep = 0;     // added to it after each read

  // --- files ---
  // Folder text as the plug-in forms it (ending in a backslash) -> its entries.
  std::map<std::string, std::vector<sys::FindData>> folders;
  void AddFile(const std::string& folder, const std::string& name,
               std::uint32_t attributes = sys::kAttrArchive);
  std::vector<std::string> patterns;  // every FindFirstFile pattern
  std::set<sys::FindHandle> openSearches;

  // --- modules and OLE strings ---
  sys::Instance exeModule = 0x400000;
  std::string exePath = "C:\\Tools\\Editor\\host.exe";
  bool moduleFileNameFails = false;
  std::set<const void*> liveOleStrings;
  std::vector<const void*> freedOleStrings;
  int badOleFrees = 0;  // frees of strings that were not live
  static std::string OleText(sys::OleString text);  // the bytes of a string we made
  int initCommonControls = 0;

  // --- dialogs and the message loop ---
  // What the user does while a dialog's loop runs, taken by GetMessage in order.
  // `control` is an id of the open dialog's controls; 0 means the focused window.
  struct Input {
    int control;
    unsigned message;
    WParam wParam;
    LParam lParam;
  };
  std::vector<Input> queue;
  void PressKey(std::uint16_t key);   // a key down at the focus
  void PressAltF4();
  void Click(int control);            // a mouse click on a button
  void DoubleClickItem(int index);    // on an entry of the list box
  void QueueQuit(int exitCode);       // GetMessage gives 0 (WM_QUIT)
  void QueueFailure();                // GetMessage gives -1
  int emptyQueueReads = 0;            // GetMessage found no input left; it gave -1

  std::vector<std::vector<std::uint8_t>> dialogTemplates;  // every template created
  std::map<sys::Accelerators, std::vector<sys::Accel>> liveAccelerators;
  int acceleratorsMade = 0;
  bool failCreateDialog = false;
  std::set<Window> disabled;          // windows that EnableWindow turned off
  std::vector<int> quitPosts;         // every PostQuitMessage code

  // The last dialog made, kept after it is destroyed; see fake_dialog.cpp.
  struct DialogState;
  std::shared_ptr<DialogState> dialog;

  // The rest is the fake's own bookkeeping.
  struct WindowRecord {
    WindowProc proc;
    Window parent;
    int id;
  };
  std::map<Window, WindowRecord> windows_;
  std::map<Window, std::shared_ptr<Editor>> editors_;  // by document window
  Window nextWindow_ = 0x100;
  sys::FindHandle nextSearch_ = 0x10;
  sys::GlobalHandle nextBlock_ = 0x1000;
  sys::Heap nextHeap_ = 0x7000;

 public:
  struct Search {
    std::vector<sys::FindData> entries;
    std::size_t next = 0;
  };
  std::map<sys::FindHandle, Search> searches;
  sys::FindHandle NewSearchHandle() { return nextSearch_++; }
  sys::GlobalHandle NewBlockHandle() { return nextBlock_ += 0x10; }
  sys::Heap NewHeapHandle() { return nextHeap_ += 0x10; }
};

// Win32 values only the fake's dialog model needs.
constexpr unsigned kWmQuit = 0x0012, kWmKeyDown = 0x0100, kWmSysKeyDown = 0x0104;
constexpr unsigned kWmSysCommand = 0x0112, kWmLButtonUp = 0x0202, kWmLButtonDblClk = 0x0203;
constexpr WParam kScClose = 0xF060;
constexpr unsigned kLbnSelChange = 1, kLbnDblClk = 2;
constexpr int kIdCancel = 2;
constexpr std::uint16_t kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr std::uint16_t kVkUp = 0x26, kVkDown = 0x28, kVkF4 = 0x73;

// A DLGTEMPLATE read back field by field (texts as ASCII).
struct TemplateItem {
  std::size_t offset;  // from the template's start
  std::uint32_t style, extendedStyle;
  std::int16_t x, y, width, height;
  std::uint16_t id;
  std::uint16_t classAtom;  // 0 when the class is named
  std::string className, text;
  std::uint16_t creationDataSize;
  std::size_t end;  // just past the item's last byte
};
struct ParsedTemplate {
  std::uint32_t style, extendedStyle;
  std::uint16_t itemCount;
  std::int16_t x, y, width, height;
  std::uint16_t menu, windowClass;  // 0: none, the standard class
  std::string caption;
  std::uint16_t pointSize = 0;      // with DS_SETFONT only
  std::string font;
  std::vector<TemplateItem> items;
  std::size_t size;                 // bytes up to the end of the last item
};
ParsedTemplate ParseDialogTemplate(const std::uint8_t* bytes);

// A dialog of the model: made from its template, driven by the queued input.
struct Host::DialogState {
  Window window = 0, owner = 0;
  sys::DialogProc procedure = nullptr;
  ParsedTemplate layout;
  std::vector<std::string> items;  // the list box's entries
  int selection = -1;              // the list box's, or -1
  std::map<int, Window> controls;  // by id, kept after the dialog is gone
  Window focus = 0, focusAtOpen = 0;
  bool shown = false, destroyed = false;
  bool ownerDisabledInLoop = true;  // at every GetMessage
  std::vector<std::pair<unsigned, unsigned>> commands;  // (id, code) of each WM_COMMAND it got
};

// The fake in force; valid while a HostGuard lives.
Host& host();

class HostGuard {
 public:
  HostGuard();
  ~HostGuard();
  HostGuard(const HostGuard&) = delete;
  HostGuard& operator=(const HostGuard&) = delete;
  Host& operator*() { return host(); }
  Host* operator->() { return &host(); }
};

}  // namespace fake
