// The seam's Win32 side: each call forwards to the ANSI Win32 function, those
// that may run the host's code under the host's floating-point state.
#include "platform/system.h"

#include "platform/float_state.h"
#include "platform/host_call.h"

#include <windows.h>
#include <io.h>
#include <commctrl.h>
#include <oleauto.h>

// <windows.h> maps these names to their A/W forms; the seam's own names stay plain.
#undef SendMessage
#undef PostMessage
#undef MessageBox
#undef OutputDebugString
#undef GetModuleHandle
#undef GetModuleFileName
#undef FindFirstFile
#undef FindNextFile
#undef CreateDialogIndirect
#undef CreateAcceleratorTable
#undef GetMessage
#undef PeekMessage
#undef TranslateAccelerator
#undef IsDialogMessage
#undef DispatchMessage
#undef GetWindowText
#undef SetWindowText

namespace sys {
namespace {

HWND W(Window window) { return reinterpret_cast<HWND>(window); }
HGLOBAL G(GlobalHandle memory) { return reinterpret_cast<HGLOBAL>(memory); }

// A call that may run the host's code (its window procedures, its answers to the
// clipboard) runs under the host's floating-point state, and is timed as the host's.
template <typename Function, typename... Args>
auto InHost(Function function, Args... args) {
  // The order counts: the watch hears the beginning before the host's state is loaded, and as
  // destructors run in reverse, the plug-in's state is back before the watch hears the end.
  HostCall inHost;
  HostFloatScope hostState;
  return function(args...);
}

MSG ToMsg(const Message& m) {
  MSG msg{};
  msg.hwnd = W(m.window);
  msg.message = m.message;
  msg.wParam = m.wParam;
  msg.lParam = m.lParam;
  msg.time = m.time;
  msg.pt.x = m.x;
  msg.pt.y = m.y;
  return msg;
}

Message FromMsg(const MSG& msg) {
  Message m;
  m.window = reinterpret_cast<Window>(msg.hwnd);
  m.message = msg.message;
  m.wParam = msg.wParam;
  m.lParam = msg.lParam;
  m.time = msg.time;
  m.x = msg.pt.x;
  m.y = msg.pt.y;
  return m;
}

void ToFindData(const WIN32_FIND_DATAA& data, FindData* found) {
  found->attributes = data.dwFileAttributes;
  // Copied out of the Win32 record, which lives on the caller's stack only until FindFirstFile or
  // FindNextFile returns.
  found->name = data.cFileName;
}

// The portable dialog procedure travels in the creation parameter and is kept
// in the dialog's user slot; messages before WM_INITDIALOG find no procedure.
// An exception must not unwind through the system's frames: it ends here, and
// the message counts as not handled.
INT_PTR CALLBACK DialogTrampoline(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // lParam is the procedure that CreateDialogIndirect passed along. It is stored before the slot
  // is read below, so WM_INITDIALOG itself already reaches it.
  if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
  auto procedure = reinterpret_cast<DialogProc>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (!procedure) return FALSE;
  // The parameter was only the carrier, so the portable procedure sees 0 instead of its own
  // address.
  if (message == WM_INITDIALOG) lParam = 0;
  // The system often calls this from within an InHost call such as DispatchMessage, where the
  // host's state is loaded. This scope switches to the plug-in's and puts the host's back for the
  // rest of that outer call.
  PluginFloatScope pluginState;
  try {
    return procedure(reinterpret_cast<Window>(dialog), message, wParam, lParam) ? TRUE : FALSE;
  } catch (...) {
    return FALSE;
  }
}

}  // namespace

LResult SendMessage(Window window, unsigned message, WParam wParam, LParam lParam) {
  return InHost(SendMessageA, W(window), message, wParam, lParam);
}

bool PostMessage(Window window, unsigned message, WParam wParam, LParam lParam) {
  // Posting only queues the message; the receiver's procedure runs later, from a message loop, so
  // this needs no InHost.
  return PostMessageA(W(window), message, wParam, lParam) != FALSE;
}

Window GetDlgItem(Window dialog, int id) {
  return reinterpret_cast<Window>(::GetDlgItem(W(dialog), id));
}

bool IsWindow(Window window) { return ::IsWindow(W(window)) != FALSE; }

// Both send a message (WM_GETTEXT, WM_SETTEXT), which a host's window answers.
std::string GetWindowText(Window window) {
  // One pair of scopes spans both calls, so the state is switched once for the length and the text
  // together.
  HostCall inHost;
  HostFloatScope hostState;
  int length = GetWindowTextLengthA(W(window));
  if (length <= 0) return "";
  // One byte more for the closing zero: a length of 5 makes 6 bytes, of which at most 5 come back
  // as text.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  // The count really copied may be below the announced length, and is 0 on failure; resizing to it
  // drops the zero and anything unused.
  text.resize(static_cast<std::size_t>(GetWindowTextA(W(window), text.data(), length + 1)));
  return text;
}

bool SetWindowText(Window window, const char* text) {
  return InHost(SetWindowTextA, W(window), text) != FALSE;
}

Window GetWindow(Window window, unsigned relation) {
  return reinterpret_cast<Window>(::GetWindow(W(window), relation));
}

bool GetWindowRect(Window window, Rect* rect) {
  RECT r{};
  // On failure the caller's rectangle keeps its old values.
  if (!::GetWindowRect(W(window), &r)) return false;
  *rect = Rect{r.left, r.top, r.right, r.bottom};
  return true;
}

bool MoveWindow(Window window, const Rect& r) {
  // Win32 wants a width and a height here, not the far edges: left 10 and right 110 become a width
  // of 100.
  return InHost(::MoveWindow, W(window), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE) != FALSE;
}

bool MapDialogRect(Window dialog, Rect* rect) {
  // The rectangle goes in as dialog units and comes out as pixels, and is written back only on
  // success.
  RECT r{rect->left, rect->top, rect->right, rect->bottom};
  if (!::MapDialogRect(W(dialog), &r)) return false;
  *rect = Rect{r.left, r.top, r.right, r.bottom};
  return true;
}

Rect WorkArea() {
  // Starts as the whole primary screen, which remains the answer if the query below fills in
  // nothing.
  RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
  return Rect{r.left, r.top, r.right, r.bottom};
}

Font FixedPitchFont() { return reinterpret_cast<Font>(GetStockObject(ANSI_FIXED_FONT)); }

// A window's device context with the window's own font selected (none: the system's), for
// measuring its text; given back as it was.
class WindowFontDc {
 public:
  explicit WindowFontDc(HWND window) : window_(window), dc_(GetDC(window)) {
    // Sends directly, without InHost, so whoever makes a WindowFontDc must already hold a HostCall
    // and a HostFloatScope, as TextWidth and TextSize do.
    auto font = dc_ ? reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)) : nullptr;
    old_ = font ? SelectObject(dc_, font) : nullptr;
  }
  ~WindowFontDc() {
    // The former font goes back in before the release, while the context is still ours.
    if (old_) SelectObject(dc_, old_);
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowFontDc(const WindowFontDc&) = delete;
  WindowFontDc& operator=(const WindowFontDc&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
  HGDIOBJ old_;
};

// A message sent, like every other: whoever hooks the window's messages sees the host's state.
int TextWidth(Window window, const char* text, std::size_t length) {
  HostCall inHost;
  HostFloatScope hostState;
  // Declared after the two scopes and so destroyed before them: the context is released while the
  // host's state still holds.
  WindowFontDc measuring(W(window));
  if (!measuring.dc()) return 0;
  SIZE size{};
  bool measured = GetTextExtentPoint32A(measuring.dc(), text, static_cast<int>(length), &size) != FALSE;
  return measured ? size.cx : 0;
}

bool TextSize(Window window, const char* text, std::size_t length, int wrapWidth, int* width,
              int* height) {
  HostCall inHost;
  HostFloatScope hostState;
  WindowFontDc measuring(W(window));
  if (!measuring.dc()) return false;
  // DT_CALCRECT draws nothing and fits this rectangle to the text instead: the bottom grows from 0
  // with the lines, and a single word wider than wrapWidth can push the right edge beyond it.
  RECT r{0, 0, wrapWidth, 0};
  int drawn = DrawTextA(measuring.dc(), text, static_cast<int>(length), &r,
                        DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  // Both sizes have been written by now even if the call failed, so only the result tells whether
  // they count.
  return drawn != 0;
}

int MessageBox(Window owner, const char* text, const char* caption, unsigned style) {
  // The box runs a message loop of its own until it is answered, so the host's windows go on
  // receiving messages inside this call.
  return InHost(MessageBoxA, W(owner), text, caption, style);
}

void OutputDebugString(const char* text) { InHost(OutputDebugStringA, text); }  // a debugger or host may watch it

Instance GetModuleHandle(const char* name) {
  // A null name gives the module of the process's executable, not this DLL. The handle adds no
  // reference, so it is not to be freed.
  return reinterpret_cast<Instance>(GetModuleHandleA(name));
}

std::uint32_t GetModuleFileName(Instance module, char* buffer, std::uint32_t size) {
  // A result equal to size means that the path did not fit and was cut.
  return GetModuleFileNameA(reinterpret_cast<HMODULE>(module), buffer, size);
}

OleString SysAllocStringByteLen(const char* bytes, std::uint32_t length) {
  // The bytes are stored as they are, not widened, and zeros among them are kept because length
  // alone decides.
  return ::SysAllocStringByteLen(bytes, length);
}

void SysFreeString(OleString text) { ::SysFreeString(static_cast<BSTR>(text)); }

void InitCommonControls() { ::InitCommonControls(); }

FindHandle FindFirstFile(const char* pattern, FindData* found) {
  WIN32_FIND_DATAA data{};
  HANDLE search = FindFirstFileA(pattern, &data);
  // The first match arrives together with the handle, so a caller uses found before asking for the
  // next. On failure found is left alone and there is nothing to close.
  if (search == INVALID_HANDLE_VALUE) return kInvalidFind;
  ToFindData(data, found);
  return reinterpret_cast<FindHandle>(search);
}

bool FindNextFile(FindHandle search, FindData* found) {
  WIN32_FIND_DATAA data{};
  // False at the end of the list as well as on an error; either way the search stays open until
  // FindClose.
  if (!FindNextFileA(reinterpret_cast<HANDLE>(search), &data)) return false;
  ToFindData(data, found);
  return true;
}

void FindClose(FindHandle search) { ::FindClose(reinterpret_cast<HANDLE>(search)); }

bool IsClipboardFormatAvailable(unsigned format) {
  return ::IsClipboardFormatAvailable(format) != FALSE;
}
bool OpenClipboard(Window owner) { return InHost(::OpenClipboard, W(owner)) != FALSE; }
// The previous owner of the clipboard is told by a message that its data is gone, and that may be
// a window of the host's.
bool EmptyClipboard() { return InHost(::EmptyClipboard) != FALSE; }

GlobalHandle SetClipboardData(unsigned format, GlobalHandle data) {
  // On success the system owns the memory and the caller must not free it; on 0 it is still the
  // caller's.
  return reinterpret_cast<GlobalHandle>(InHost(::SetClipboardData, format, G(data)));
}

GlobalHandle GetClipboardData(unsigned format) {
  // The handle stays the clipboard's, so it is not freed. An owner that promised the data for
  // later is asked to render it during this call.
  return reinterpret_cast<GlobalHandle>(InHost(::GetClipboardData, format));
}

unsigned EnumClipboardFormats(unsigned format) { return ::EnumClipboardFormats(format); }

bool CloseClipboard() { return InHost(::CloseClipboard) != FALSE; }

GlobalHandle GlobalAlloc(unsigned flags, std::size_t size) {
  return reinterpret_cast<GlobalHandle>(::GlobalAlloc(flags, size));
}
void* GlobalLock(GlobalHandle memory) { return ::GlobalLock(G(memory)); }
// False is also the normal answer when the last lock is given up, so by itself it is no sign of
// failure.
bool GlobalUnlock(GlobalHandle memory) { return ::GlobalUnlock(G(memory)) != FALSE; }
GlobalHandle GlobalFree(GlobalHandle memory) {
  // The result runs the other way from most: 0 means freed, and the handle itself comes back on
  // failure.
  return reinterpret_cast<GlobalHandle>(::GlobalFree(G(memory)));
}
std::size_t GlobalSize(GlobalHandle memory) { return ::GlobalSize(G(memory)); }

// HEAP_NO_SERIALIZE given here holds for all later calls on this heap, although those pass 0 as
// their flags.
Heap HeapCreate() { return reinterpret_cast<Heap>(::HeapCreate(HEAP_NO_SERIALIZE, 0, 0)); }
void* HeapAlloc(Heap heap, std::size_t size) {
  return ::HeapAlloc(reinterpret_cast<HANDLE>(heap), 0, size);
}
void* HeapReAlloc(Heap heap, void* block, std::size_t size) {
  // The block may move, so after success only the returned pointer is valid; bytes added at its
  // end are not cleared.
  return ::HeapReAlloc(reinterpret_cast<HANDLE>(heap), 0, block, size);
}
bool HeapFree(Heap heap, void* block) {
  return ::HeapFree(reinterpret_cast<HANDLE>(heap), 0, block) != FALSE;
}
bool HeapDestroy(Heap heap) { return ::HeapDestroy(reinterpret_cast<HANDLE>(heap)) != FALSE; }

File OpenFileToRead(const char* path) {
  // Deleting is not among the shared rights, so the file cannot be deleted or renamed while this
  // handle is open.
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? kInvalidFile : reinterpret_cast<File>(file);
}
bool IsDiskFile(File file) { return GetFileType(reinterpret_cast<HANDLE>(file)) == FILE_TYPE_DISK; }
bool IsDiskStream(std::FILE* stream) {
  return IsDiskFile(static_cast<File>(_get_osfhandle(_fileno(stream))));  // -1 for none: not a disk
}
bool ReadFile(File file, void* buffer, std::size_t size, std::size_t* read) {
  DWORD got = 0;
  BOOL ok = ::ReadFile(reinterpret_cast<HANDLE>(file), buffer, static_cast<DWORD>(size), &got, nullptr);
  *read = got;
  return ok != FALSE;
}
void CloseFile(File file) { CloseHandle(reinterpret_cast<HANDLE>(file)); }

void* ReservePages(std::size_t size) { return VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS); }
bool CommitPages(void* at, std::size_t size) {
  // Committing pages that are committed already succeeds and keeps their contents. Zeros come back
  // only after DecommitPages, which is why ForgetLongLine calls that first.
  return VirtualAlloc(at, size, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}
bool DecommitPages(void* at, std::size_t size) { return VirtualFree(at, size, MEM_DECOMMIT) != FALSE; }
// MEM_RELEASE requires a size of 0 and the address that ReservePages gave; committed pages go with
// the region.
bool ReleasePages(void* region) { return VirtualFree(region, 0, MEM_RELEASE) != FALSE; }

// Unsigned subtraction survives the wrap: from 0xFFFFFFF0 to 0x10 is 0x20, or 32 milliseconds.
std::uint32_t GetTickCount() { return ::GetTickCount(); }

Window CreateDialogIndirect(Instance instance, const void* dialogTemplate, Window owner,
                            DialogProc procedure) {
  // WM_INITDIALOG is delivered before this returns, so the procedure runs before its caller knows
  // the new window's handle.
  return reinterpret_cast<Window>(InHost(CreateDialogIndirectParamA,
      reinterpret_cast<HINSTANCE>(instance), static_cast<LPCDLGTEMPLATEA>(dialogTemplate),
      W(owner), DialogTrampoline, reinterpret_cast<LPARAM>(procedure)));
}

// The result tells whether the window was visible before, not whether the call worked.
bool ShowWindow(Window window, int command) { return InHost(::ShowWindow, W(window), command) != FALSE; }
bool EnableWindow(Window window, bool enable) {
  // True means that the window was disabled before.
  return InHost(::EnableWindow, W(window), enable ? TRUE : FALSE) != FALSE;
}
Window SetFocus(Window window) { return reinterpret_cast<Window>(InHost(::SetFocus, W(window))); }
bool DestroyWindow(Window window) { return InHost(::DestroyWindow, W(window)) != FALSE; }

Accelerators CreateAcceleratorTable(const Accel* entries, int count) {
  ACCEL table[8];
  // The table on the stack holds 8 entries, so a count of 9 is refused with 0 rather than written
  // past its end.
  if (count < 0 || count > 8) return 0;
  for (int i = 0; i < count; ++i) {
    table[i].fVirt = entries[i].flags;
    table[i].key = entries[i].key;
    table[i].cmd = entries[i].command;
  }
  return reinterpret_cast<Accelerators>(CreateAcceleratorTableA(table, count));
}

bool DestroyAcceleratorTable(Accelerators table) {
  return ::DestroyAcceleratorTable(reinterpret_cast<HACCEL>(table)) != FALSE;
}

int GetMessage(Message* message) {
  MSG msg{};
  // HWND{} is a typed null, since a plain 0 would be deduced as int and not convert; it asks for
  // messages of any window of this thread. Waiting here also delivers messages sent by other
  // threads, so it runs as the host's.
  int result = InHost(GetMessageA, &msg, HWND{}, 0u, 0u);
  *message = FromMsg(msg);
  return result;
}

bool PeekMessage(Message* message, unsigned first, unsigned last, unsigned remove) {
  MSG msg{};
  // Without a match the caller's message stays unchanged.
  if (!InHost(PeekMessageA, &msg, HWND{}, first, last, remove)) return false;
  *message = FromMsg(msg);
  return true;
}

bool TranslateAccelerator(Window window, Accelerators table, Message* message) {
  MSG msg = ToMsg(*message);
  // A matching key sends its command before this returns, so after true the message must not be
  // dispatched as well.
  return InHost(TranslateAcceleratorA, W(window), reinterpret_cast<HACCEL>(table), &msg) != 0;
}

bool IsDialogMessage(Window dialog, Message* message) {
  MSG msg = ToMsg(*message);
  // True means the message has been dealt with and must not be translated or dispatched again.
  return InHost(IsDialogMessageA, W(dialog), &msg) != FALSE;
}

void TranslateMessage(const Message* message) {
  MSG msg = ToMsg(*message);
  ::TranslateMessage(&msg);
}

LResult DispatchMessage(const Message* message) {
  MSG msg = ToMsg(*message);
  // For a dialog of ours this leads into DialogTrampoline, which changes back to the plug-in's
  // state for the procedure's length.
  return InHost(DispatchMessageA, static_cast<const MSG*>(&msg));
}

// Only marks the thread's queue: GetMessage gives 0 once the messages posted before have been
// taken.
void PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

}  // namespace sys
