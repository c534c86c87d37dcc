// Every system call the plug-in makes, declared once.
//
// The DLL links platform/win32_system.cpp, which forwards each call to Win32;
// the native tests link a fake host instead. Nothing outside those two files
// includes <windows.h>.
//
// Handles, message parameters and results are pointer-sized, as in Win32:
// editor messages carry addresses, and the native build is 64-bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace sys {

using Window = std::uintptr_t;        // HWND
using Instance = std::uintptr_t;      // HINSTANCE / HMODULE
using WParam = std::uintptr_t;        // WPARAM
using LParam = std::intptr_t;         // LPARAM
using LResult = std::intptr_t;        // LRESULT
using GlobalHandle = std::uintptr_t;  // HGLOBAL
using FindHandle = std::uintptr_t;    // HANDLE of a file search
using Accelerators = std::uintptr_t;  // HACCEL
using OleString = void*;              // BSTR

constexpr FindHandle kInvalidFind = ~FindHandle{0};  // INVALID_HANDLE_VALUE

// The Win32 values the plug-in uses.
constexpr unsigned kClipboardText = 1;            // CF_TEXT
constexpr unsigned kGmemMoveable = 0x0002;        // GMEM_MOVEABLE
constexpr unsigned kGmemDdeShare = 0x2000;        // GMEM_DDESHARE
constexpr std::uint32_t kAttrReadOnly = 0x01;     // FILE_ATTRIBUTE_READONLY
constexpr std::uint32_t kAttrHidden = 0x02;       // FILE_ATTRIBUTE_HIDDEN
constexpr std::uint32_t kAttrSystem = 0x04;       // FILE_ATTRIBUTE_SYSTEM
constexpr std::uint32_t kAttrDirectory = 0x10;    // FILE_ATTRIBUTE_DIRECTORY
constexpr std::uint32_t kAttrArchive = 0x20;      // FILE_ATTRIBUTE_ARCHIVE
constexpr unsigned kMbOk = 0x00;                  // MB_OK
constexpr unsigned kMbIconWarning = 0x30;         // MB_ICONWARNING
constexpr unsigned kMbIconInformation = 0x40;     // MB_ICONINFORMATION
constexpr unsigned kMbYesNo = 0x04;               // MB_YESNO
constexpr unsigned kMbIconQuestion = 0x20;        // MB_ICONQUESTION
constexpr unsigned kMbYesNoCancel = 0x03;         // MB_YESNOCANCEL
constexpr int kIdOk = 1;                          // IDOK
constexpr int kIdCancel = 2;                      // IDCANCEL
constexpr int kIdYes = 6;                         // IDYES
constexpr int kIdNo = 7;                          // IDNO

// Window messages and notifications our dialogs handle or send.
constexpr unsigned kWmSetRedraw = 0x000B;    // WM_SETREDRAW
constexpr unsigned kWmClose = 0x0010;        // WM_CLOSE
constexpr unsigned kWmSetFont = 0x0030;      // WM_SETFONT
constexpr unsigned kWmQuit = 0x0012;         // WM_QUIT
constexpr unsigned kWmInitDialog = 0x0110;   // WM_INITDIALOG
constexpr unsigned kWmCommand = 0x0111;      // WM_COMMAND
constexpr unsigned kEmSetSel = 0x00B1;       // EM_SETSEL
constexpr unsigned kEmSetLimitText = 0x00C5; // EM_SETLIMITTEXT
constexpr unsigned kLbAddString = 0x0180;    // LB_ADDSTRING
constexpr unsigned kLbSetCurSel = 0x0186;    // LB_SETCURSEL
constexpr unsigned kLbGetCurSel = 0x0188;    // LB_GETCURSEL
constexpr unsigned kLbSetHorizontalExtent = 0x0194;  // LB_SETHORIZONTALEXTENT
constexpr unsigned kLbInitStorage = 0x01A8;  // LB_INITSTORAGE
constexpr unsigned kWmMdiActivate = 0x0222;  // WM_MDIACTIVATE
constexpr unsigned kWmKeyFirst = 0x0100;     // WM_KEYFIRST
constexpr unsigned kWmKeyLast = 0x0109;      // WM_KEYLAST
constexpr unsigned kPmRemove = 0x0001;       // PM_REMOVE
constexpr unsigned kBnClicked = 0;           // BN_CLICKED
constexpr unsigned kLbnDblClk = 2;           // LBN_DBLCLK
constexpr unsigned kGwHwndNext = 2;          // GW_HWNDNEXT
constexpr unsigned kGwOwner = 4;             // GW_OWNER
constexpr unsigned kGwChild = 5;             // GW_CHILD
constexpr int kSwShow = 5;                   // SW_SHOW
constexpr std::uint8_t kFVirtKey = 0x01;     // FVIRTKEY
constexpr std::uint8_t kFControl = 0x08;     // FCONTROL
constexpr std::uint16_t kVkReturn = 0x0D;    // VK_RETURN
constexpr std::uint16_t kVkEscape = 0x1B;    // VK_ESCAPE

// --- window messages -------------------------------------------------------
LResult SendMessage(Window window, unsigned message, WParam wParam, LParam lParam);
bool PostMessage(Window window, unsigned message, WParam wParam, LParam lParam);
Window GetDlgItem(Window dialog, int id);
bool IsWindow(Window window);  // false for a window destroyed or never made

// --- window texts, places and fonts -----------------------------------------
std::string GetWindowText(Window window);  // the whole text; "" for none or on failure
bool SetWindowText(Window window, const char* text);
// GW_CHILD: the first child, at the top of their order; GW_HWNDNEXT: the one below;
// GW_OWNER: the owner. 0 for none.
Window GetWindow(Window window, unsigned relation);

struct Rect {  // RECT, in pixels
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};
bool GetWindowRect(Window window, Rect* rect);   // on the screen
// To rect, in the parent's client area (on the screen for a window without a parent), repainted.
bool MoveWindow(Window window, const Rect& rect);
bool MapDialogRect(Window dialog, Rect* rect);   // dialog units to the dialog's pixels
Rect WorkArea();                                  // the screen less the task bar

using Font = std::uintptr_t;  // HFONT
Font FixedPitchFont();        // a stock font of fixed pitch: the system's, never deleted

// --- text measure ----------------------------------------------------------
// The width in pixels of text drawn in the window's own font (WM_GETFONT); 0 on failure.
int TextWidth(Window window, const char* text, std::size_t length);
// The size in pixels of text drawn in the window's own font as a static control draws it:
// broken at its line breaks, and between words where a line is wider than wrapWidth.
// False on failure.
bool TextSize(Window window, const char* text, std::size_t length, int wrapWidth, int* width,
              int* height);

// --- message boxes ---------------------------------------------------------
// A null text or caption is passed on as null.
int MessageBox(Window owner, const char* text, const char* caption, unsigned style);

// --- debug output --------------------------------------------------------
void OutputDebugString(const char* text);  // OutputDebugStringA

// --- modules ---------------------------------------------------------------
Instance GetModuleHandle(const char* name);
// Copies at most size bytes, as Win32 does; gives the length copied, 0 on failure.
std::uint32_t GetModuleFileName(Instance module, char* buffer, std::uint32_t size);

// --- OLE automation strings ------------------------------------------------
OleString SysAllocStringByteLen(const char* bytes, std::uint32_t length);
void SysFreeString(OleString text);

// --- common controls -------------------------------------------------------
void InitCommonControls();

// --- file search -----------------------------------------------------------
struct FindData {
  std::uint32_t attributes = 0;
  std::string name;  // cFileName, the long name
};
FindHandle FindFirstFile(const char* pattern, FindData* found);
bool FindNextFile(FindHandle search, FindData* found);
void FindClose(FindHandle search);

// --- clipboard and global memory -------------------------------------------
bool IsClipboardFormatAvailable(unsigned format);
bool OpenClipboard(Window owner);
bool EmptyClipboard();
GlobalHandle SetClipboardData(unsigned format, GlobalHandle data);
GlobalHandle GetClipboardData(unsigned format);
// The format after format (0: the first), in the order the clipboard holds them; 0 at the end.
unsigned EnumClipboardFormats(unsigned format);
bool CloseClipboard();
GlobalHandle GlobalAlloc(unsigned flags, std::size_t size);
void* GlobalLock(GlobalHandle memory);
bool GlobalUnlock(GlobalHandle memory);
GlobalHandle GlobalFree(GlobalHandle memory);
std::size_t GlobalSize(GlobalHandle memory);  // 0 on failure

// --- the script's memory ---------------------------------------------------
// A heap of the script's own, so that closing its state gives every page back.
using Heap = std::uintptr_t;  // HANDLE of a heap
Heap HeapCreate();            // growable, not serialized (one thread); 0 on failure
void* HeapAlloc(Heap heap, std::size_t size);                 // null on failure
void* HeapReAlloc(Heap heap, void* block, std::size_t size);  // null on failure, block kept
bool HeapFree(Heap heap, void* block);
bool HeapDestroy(Heap heap);

// --- script files ----------------------------------------------------------
using File = std::uintptr_t;             // HANDLE of an open file
constexpr File kInvalidFile = ~File{0};  // INVALID_HANDLE_VALUE
// An existing file opened to read, others free to read and write it; kInvalidFile on failure.
File OpenFileToRead(const char* path);
// False for a device ("aux", "com1", "con", ...), which a name can open as well as a file.
bool IsDiskFile(File file);
bool IsDiskStream(std::FILE* stream);  // the same for a C runtime stream
// Up to size bytes, as they are (no text mode); *read is 0 at the end. False on failure.
bool ReadFile(File file, void* buffer, std::size_t size, std::size_t* read);
void CloseFile(File file);

// --- memory pages ----------------------------------------------------------
// Address space only: touching it faults. Null on failure.
void* ReservePages(std::size_t size);
// Pages of a reserved region made readable and writable; each is zero until first touched,
// and costs memory only from then on. False on failure.
bool CommitPages(void* at, std::size_t size);
bool DecommitPages(void* at, std::size_t size);  // back to address space only
bool ReleasePages(void* region);                 // the whole region, as ReservePages gave it

// --- time ------------------------------------------------------------------
std::uint32_t GetTickCount();  // milliseconds; wraps after 49.7 days

// --- dialogs and the message loop ------------------------------------------
struct Message {  // MSG
  Window window = 0;
  unsigned message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  std::uint32_t time = 0;
  std::int32_t x = 0, y = 0;
};

struct Accel {  // ACCEL
  std::uint8_t flags;
  std::uint16_t key;
  std::uint16_t command;
};

// A dialog procedure: returns true for a message it handled.
using DialogProc = bool (*)(Window dialog, unsigned message, WParam wParam, LParam lParam);

// Creates a modeless dialog from an in-memory DLGTEMPLATE; 0 on failure.
Window CreateDialogIndirect(Instance instance, const void* dialogTemplate, Window owner,
                            DialogProc procedure);
bool ShowWindow(Window window, int command);
bool EnableWindow(Window window, bool enable);
Window SetFocus(Window window);
bool DestroyWindow(Window window);

Accelerators CreateAcceleratorTable(const Accel* entries, int count);
bool DestroyAcceleratorTable(Accelerators table);

// Gives >0 for a message, 0 for WM_QUIT, -1 on failure.
int GetMessage(Message* message);
// Any window of this thread; gives false when no message in [first, last] is queued.
bool PeekMessage(Message* message, unsigned first, unsigned last, unsigned remove);
bool TranslateAccelerator(Window window, Accelerators table, Message* message);
bool IsDialogMessage(Window dialog, Message* message);
void TranslateMessage(const Message* message);
LResult DispatchMessage(const Message* message);
void PostQuitMessage(int exitCode);

}  // namespace sys
