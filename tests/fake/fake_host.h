// A fake host for the native tests: the seam of platform/system.h answered by
// an in-memory model of the host's windows, the clipboard, global memory,
// message boxes, a folder listing and the module's path.
//
// Each test makes a HostGuard; it builds a fresh fake and sets the plug-in's host
// context as a run would find it, naming the fake's main window and MDI client, so
// nothing leaks from one test into the next. The first document a test adds is the
// run's editor (hwndEdit) too; a test that wants other values sets them itself.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/system.h"
#include "standin/model/text_buffer.h"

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

// An editor control: the stand-in host's own model of the text (lines, caret and
// selection counted from 0, GETSEL, SETSEL, GETLINE, REPLACETEXT, GETLINECOUNT,
// GETLINELENGTH, the editor commands and the undo history), its clipboard commands on the
// fake's clipboard, and what a test needs besides.
struct Editor {
  qzhost::TextBuffer buffer;
  // Cut, as the stand-in cuts by default; the other values play the hosts that leave no
  // zero or copy a long line whole (see LongLine).
  qzhost::LongLine longLines = qzhost::LongLine::kCut;
  std::optional<LResult> replaceResult;  // when set, what REPLACETEXT answers instead
  std::optional<LResult> commandResult;  // when set, what EXECUTECMD answers instead
  std::vector<std::pair<WParam, LParam>> commands;  // every EXECUTECMD received
};

struct MemoryBlock {
  unsigned flags = 0;
  std::vector<char> bytes;
  int locks = 0;
  bool freed = false;
};

struct ClipboardState {
  // Each format with its handle, in the order set, which is the order EnumClipboardFormats
  // gives. A handle that is not a block of Host::memory stands for a GDI object; 0 for data
  // its owner never renders.
  std::vector<std::pair<unsigned, sys::GlobalHandle>> formats;
  bool Has(unsigned format) const;
  sys::GlobalHandle Data(unsigned format) const;  // 0 when absent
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
  // Gives the document window, now active and at the top of the MDI client's order.
  Window AddDocument(const std::string& text = "", const std::string& title = "");
  void Activate(Window document);          // as WM_MDIACTIVATE to the MDI client
  std::vector<Window> documentOrder;       // the MDI client's children, top first
  std::map<Window, Window> owners;         // GW_OWNER, where a test sets one
  std::map<Window, std::string> windowTexts;  // GetWindowText and SetWindowText; controls' too
  std::map<Window, sys::Rect> windowRects;    // on the screen, or in the parent's client area
  sys::Rect workArea{0, 0, 1024, 740};
  Editor& EditorOf(Window document);
  Window EditorWindowOf(Window document) const;

  std::vector<Call> calls;  // every message sent or posted by the plug-in, in order
  std::function<void(Window, unsigned)> onSend;  // runs before each SendMessage; may throw
  std::vector<Call> CallsTo(Window window) const;
  std::vector<unsigned> MessagesSent() const;  // just the numbers, in order
  std::vector<std::pair<Window, bool>> enableCalls;  // EnableWindow(window, enable)
  std::vector<Window> focusCalls;                    // SetFocus(window)

  // --- message boxes ---
  std::vector<ShownBox> boxes;
  std::function<int(const ShownBox&)> onMessageBox;  // runs while the box is "shown"

  // --- debug output ---
  std::vector<std::string> debugOutput;  // every OutputDebugString text, in order

  // --- clipboard and global memory ---
  ClipboardState clipboard;
  bool failAlloc = false, failLock = false;
  int allocationsUntilFailure = -1;  // GlobalAlloc fails once this many more were made; -1: never
  std::map<sys::GlobalHandle, MemoryBlock> memory;
  // As another program would: PutClipboardText empties the clipboard and sets CF_TEXT, the
  // other two add a format (a block of bytes, or any handle) to what it holds.
  void PutClipboardText(const std::string& text);
  void AddClipboardData(unsigned format, const std::string& bytes);
  void AddClipboardHandle(unsigned format, sys::GlobalHandle handle);
  void ClearClipboard();
  bool ClipboardHasText() const { return clipboard.Has(sys::kClipboardText); }
  std::string ClipboardText() const;  // CF_TEXT up to the first zero byte
  std::vector<char> ClipboardBlock(unsigned format = sys::kClipboardText) const;  // the whole block
  std::vector<unsigned> ClipboardFormats() const;  // in order
  int LiveBlocksNotOnClipboard() const;  // allocated, not freed, not the clipboard's

  // --- the script's heaps and the clock ---
  struct HeapBlock;  // see fake_heap.cpp
  struct HeapRecord {
    std::size_t liveBlocks = 0, bytes = 0, peakBytes = 0;
    std::size_t blocksLeftAtDestroy = 0;
  };
  std::map<sys::Heap, HeapRecord> heaps;  // the live ones
  HeapRecord lastDestroyedHeap;           // its blocks gone, its figures kept
  bool countHeapBlocks = true;  // false: plain C runtime blocks, uncounted, as a real heap costs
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

  // --- memory pages ---
  // Real mappings with no access until committed. They outlive the guard, as the plug-in's
  // module does; LivePageRegions counts them.
  bool failReservePages = false, failCommitPages = false;
  int pageCommits = 0, pageDecommits = 0;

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
    int dialog;  // see inputFor
  };
  // Input is for the dialog of that number, counting every dialog made from 1: it waits
  // until that one is made, so that it is not taken for keys typed ahead of it. 0: at once.
  int inputFor = 0;
  std::vector<Input> queue;
  void PressKey(std::uint16_t key);   // a key down at the focus
  void TypeText(const std::string& text);  // a character (WM_CHAR) at the focus for each byte
  void PressCtrl(std::uint16_t key);  // the key with Ctrl held, as a key down at the focus
  void PressAltF4();
  void Click(int control);            // a mouse click on a button
  void DoubleClickItem(int index);    // on an entry of the dialog's list box
  void QueueQuit(int exitCode);       // GetMessage gives 0 (WM_QUIT)
  void QueueFailure();                // GetMessage gives -1
  int emptyQueueReads = 0;            // GetMessage found no input left; it gave -1

  std::vector<std::vector<std::uint8_t>> dialogTemplates;  // every template created
  int dialogsMade = 0;
  std::map<sys::Accelerators, std::vector<sys::Accel>> liveAccelerators;
  int acceleratorsMade = 0;
  bool failCreateDialog = false;
  std::size_t listBoxRoom = ~std::size_t{0};  // entries a list box takes; the next gives LB_ERRSPACE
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
constexpr unsigned kWmQuit = 0x0012, kWmKeyDown = 0x0100, kWmChar = 0x0102, kWmSysKeyDown = 0x0104;
constexpr unsigned kWmSetText = 0x000C;
constexpr unsigned kWmSysCommand = 0x0112, kWmLButtonUp = 0x0202, kWmLButtonDblClk = 0x0203;
constexpr WParam kScClose = 0xF060;
constexpr unsigned kLbnSelChange = 1, kLbnDblClk = 2;
constexpr int kIdCancel = 2;
constexpr std::uint16_t kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr std::uint16_t kVkUp = 0x26, kVkDown = 0x28, kVkF4 = 0x73;
constexpr int kTheListBox = -1;  // Input::control: the open dialog's list box, whatever its id

// The fake's font: a capital W is wide, every other character narrow, so that the
// widest name need not be the longest; lines are kLineHeight pixels. The fixed-pitch font's
// characters are all kFixedWidth wide.
constexpr int CharWidth(char c) { return c == 'W' ? 12 : 5; }
constexpr int kLineHeight = 13, kFixedWidth = 8;
constexpr sys::Font kFixedFont = 0xF1;
// A dialog unit is a quarter of the dialog font's average width across, an eighth of its
// height down.
constexpr int kDialogBaseX = 6, kDialogBaseY = 13;
// A dialog's frame and caption, around its client area.
constexpr int kFrame = 3, kCaption = 19;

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
  int horizontalExtent = 0;        // the list box's scrollable width in pixels
  std::size_t storageAsked = 0;    // LB_INITSTORAGE's count
  bool redraw = true;              // the list box's, as WM_SETREDRAW left it
  int addsWhileRedrawn = 0;        // entries added while it redrew after each
  std::pair<int, int> editSelection{0, 0};  // the edit box's, from EM_SETSEL, -1 as the end
  std::size_t editLimit = 30000;   // the edit box's, from EM_SETLIMITTEXT (0: as large as can be)
  std::map<int, sys::Font> fonts;  // WM_SETFONT, by control id
  std::map<int, std::string> texts;  // each control's last text, kept after the dialog is gone
  std::string caption;             // the dialog's, likewise
  sys::Rect windowRect;            // the dialog's on the screen, likewise
  std::map<int, Window> controls;  // by id, kept after the dialog is gone
  Window focus = 0, focusAtOpen = 0;
  bool shown = false, destroyed = false;
  bool ownerDisabledInLoop = true;  // at every GetMessage
  std::vector<std::pair<unsigned, unsigned>> commands;  // (id, code) of each WM_COMMAND it got
};

// Script files are real files, read with POSIX calls, and need no guard. A file that is no
// regular file (a folder, a FIFO, /dev/zero) is no disk file, as a device is to Win32.
std::size_t OpenFiles();  // opened and not closed yet
// The regions that ReservePages made and ReleasePages has not released, in any test so far.
std::size_t LivePageRegions();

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
