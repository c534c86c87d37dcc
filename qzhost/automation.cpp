/*
 * Plays a list of actions against the windows of the thread that called StartActions. A second
 * thread takes them one by one: chooser and box wait for a window and keep it in current, to which
 * later keys, clicks and the wait for closing refer. Each posted key stroke is followed by marker
 * messages that a hook sees leaving the queue, so the next step finds the stroke handled. RunEnded
 * counts finished runs, which cuts short a wait for a window that cannot come and lets the next
 * round begin. A window that fails to come ends the process through GiveUp.
 */
#include "qzhost/automation.h"

#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>

#include "qzhost/log.h"
#include "qzhost/measure.h"
#include "qzhost/plugin_host.h"

namespace qzhost {
namespace {

const char kChooserCaption[] = "Choose Lua script";
constexpr DWORD kWindowWaitMs = 5000;
constexpr DWORD kPollMs = 20;

std::vector<std::string> actions;
int runs = 1;
DWORD guiThread;
HANDLE thread;
// Raised by RunEnded and polled by the action thread. Being a count, it can be compared with run:
// run 0 is over once this is 1.
volatile LONG runsEnded = 0;
LONG run = 0;  // the run whose windows the actions answer now, from 0
HWND current;
// A box may stay visible for a moment after its answer was posted; without this set the next "box"
// action could find the same one again.
std::set<HWND> answeredBoxes;

// Called on the action thread while the host's thread may sit in a modal loop, so it ends the
// process instead of asking that thread to quit. The log is closed first, because TerminateProcess
// runs no destructors or exit handlers.
[[noreturn]] void GiveUp(const std::string& why) {
  Fail(kStatusTimeout, why);
  Log("host exit " + Dec(kStatusTimeout));
  CloseLog();
  TerminateProcess(GetCurrentProcess(), kStatusTimeout);
  for (;;) Sleep(1000);
}

std::string ClassOf(HWND w) {
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

std::string TextOf(HWND w) {
  char text[1024] = {};
  GetWindowTextA(w, text, sizeof text);
  return text;
}

bool IsChooser(HWND w) { return TextOf(w) == kChooserCaption; }

bool IsBox(HWND w) {
  // "#32770" is the system's window class for dialogs, so a chooser that is a dialog has to be
  // ruled out by its caption.
  if (ClassOf(w) != "#32770" || IsChooser(w) || answeredBoxes.count(w)) return false;
  return GetDlgItem(w, 0xFFFF) || GetDlgItem(w, 100);  // the text's static (100 under wine)
}

struct Search {
  bool (*match)(HWND);
  HWND found;
};

BOOL CALLBACK Visit(HWND w, LPARAM lParam) {
  auto* s = reinterpret_cast<Search*>(lParam);
  // Only visible top-level windows of the host's thread count; another program's window with the
  // same caption is passed over. Returning FALSE ends the enumeration at the first match.
  if (GetWindowThreadProcessId(w, nullptr) == guiThread && IsWindowVisible(w) && s->match(w)) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

// Looks every 20 ms for about 5 seconds. If the run is already over, one look is enough: its
// windows can no longer appear, so a miss gives up at once.
HWND WaitForWindow(bool (*match)(HWND), const char* what) {
  for (DWORD waited = 0;; waited += kPollMs) {
    bool last = runsEnded > run;  // read before the look, so the run's windows are all seen
    Search s{match, nullptr};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    if (last) GiveUp(std::string("no ") + what + " came: the run is over");
    if (waited >= kWindowWaitMs) GiveUp(std::string("timeout waiting for ") + what);
    Sleep(kPollMs);
  }
}

HWND Focused() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // Up to 50 looks 20 ms apart, about a second, as a new window may get the focus only after it
  // becomes visible. GetGUIThreadInfo is needed because GetFocus sees only the calling thread's
  // own windows.
  for (int i = 0; i < 50; ++i, Sleep(kPollMs)) {
    // With no window waited for yet, the keys go to the host's own focus (the editor).
    if (GetGUIThreadInfo(guiThread, &info) && info.hwndFocus &&
        (!current || info.hwndFocus == current || IsChild(current, info.hwndFocus)))
      return info.hwndFocus;
  }
  return current;  // nothing in the window has the focus: the window gets the keys
}

struct Key {
  const char* name;
  UINT vk;
};
const Key kKeys[] = {
    {"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},   {"Space", VK_SPACE},
    {"Up", VK_UP},        {"Down", VK_DOWN},     {"Left", VK_LEFT}, {"Right", VK_RIGHT},
    {"Home", VK_HOME},    {"End", VK_END},
};

// Gives 0 for an unknown name; CheckActions relies on that to refuse the action before anything
// runs.
UINT KeyCode(const std::string& name) {
  for (const Key& k : kKeys)
    if (name == k.name) return k.vk;
  if (name.size() >= 2 && name[0] == 'F') {
    int n = std::atoi(name.c_str() + 1);
    // The function keys have consecutive codes: "F12" gives n = 12 and so VK_F1 + 11.
    if (n >= 1 && n <= 12) return VK_F1 + n - 1;
  }
  // The virtual key codes of letters and digits are their upper-case ASCII codes: "a" gives 65,
  // "7" gives 55.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  return 0;
}

// Posted key strokes queue up behind each other, but the characters that TranslateMessage
// makes from them are posted behind whatever is queued then. So each stroke waits until the
// host's thread has taken a marker from its queue, twice: then its character is handled too.
UINT drainMessage;
HANDLE drained;
HHOOK queueHook;

LRESULT CALLBACK WatchQueue(int code, WPARAM removed, LPARAM lParam) {
  const MSG* m = reinterpret_cast<const MSG*>(lParam);
  // Runs on the host's thread. Only a removal counts, since a peek that leaves the marker in the
  // queue would signal too early.
  if (code == HC_ACTION && removed == PM_REMOVE && !m->hwnd && m->message == drainMessage)
    SetEvent(drained);
  return CallNextHookEx(queueHook, code, removed, lParam);
}

// Suppose key-down and the first marker are queued: taking key-down posts its character behind
// that marker. The second marker is posted only after the first was taken, so it stands behind the
// character, and its removal shows the character was taken before it. Each wait ends after 5
// seconds at the latest, so a host that takes no messages delays the actions but does not block
// them here for good.
void Drain() {
  for (int i = 0; i < 2; ++i) {
    ResetEvent(drained);
    PostThreadMessageA(guiThread, drainMessage, 0, 0);
    WaitForSingleObject(drained, kWindowWaitMs);
  }
}

void PressKey(const std::string& stroke) {
  bool alt = stroke.rfind("Alt+", 0) == 0;
  UINT vk = KeyCode(alt ? stroke.substr(4) : stroke);
  HWND target = Focused();
  KeyPosted(stroke);
  LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
  // The layout the system itself uses: repeat count 1 in the low word, the scan code from bit 16,
  // Alt held in bit 29. Enter, with scan code 0x1C, gives 0x001C0001, and 0x201C0001 with Alt.
  LPARAM down = 1 | scan | (alt ? KF_ALTDOWN << 16 : 0);
  PostMessageA(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, down);
  Drain();
  // Bits 30 and 31 say that the key was down before and is now being released.
  PostMessageA(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, down | 0xC0000000);
  Drain();
}

// Through the system's input, as a user types: whichever window has the focus when the host's
// thread reads its input takes the key. Nothing waits for that, since the host may be frozen.
void Type(const std::string& key) {
  INPUT strokes[2] = {};
  for (INPUT& in : strokes) {
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = static_cast<WORD>(KeyCode(key));
  }
  strokes[1].ki.dwFlags = KEYEVENTF_KEYUP;
  // SendInput returns how many strokes it inserted; fewer than the two means that the system
  // refused the input.
  if (SendInput(2, strokes, sizeof(INPUT)) != 2) GiveUp("cannot type " + Quote(key));
}

HWND FindButton(const std::string& text) {
  for (HWND c = GetWindow(current, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    std::string label = TextOf(c);
    std::string plain;
    // A label holds "&" before its access key, so "&Open" is found as "Open"; the label as it
    // stands matches too.
    for (char ch : label)
      if (ch != '&') plain += ch;
    if (ClassOf(c) == "Button" && (label == text || plain == text)) return c;
  }
  return nullptr;
}

void PostClick(HWND w, POINT p, bool twice) {
  LPARAM at = MAKELPARAM(p.x, p.y);
  PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(w, WM_LBUTTONUP, 0, at);
  if (!twice) return;
  // In a real double click the second press arrives as WM_LBUTTONDBLCLK in place of
  // WM_LBUTTONDOWN, so the order is down, up, double click, up.
  PostMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageA(w, WM_LBUTTONUP, 0, at);
}

void Click(const std::string& text) {
  HWND button = FindButton(text);
  if (!button) GiveUp("no button " + Quote(text) + " in the current window");
  RECT r;
  GetClientRect(button, &r);
  // A client rectangle starts at 0,0, so half its right and bottom edges is the centre: 80 by 24
  // gives 40,12.
  PostClick(button, {r.right / 2, r.bottom / 2}, false);
}

void DoubleClickEntry(int index) {
  HWND list = GetDlgItem(current, 100);
  RECT r{};
  // SendMessage waits until the host's thread answers, so the rectangle is filled in on return;
  // LB_ERR means that there is no such entry.
  if (!list || SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)) == LB_ERR)
    GiveUp("no list entry " + Dec(index) + " in the current window");
  PostClick(list, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, true);
}

void LogChooser() {
  HWND list = GetDlgItem(current, 100);
  std::string line = "action chooser";
  line += " selected=" + Dec(static_cast<long>(SendMessageA(list, LB_GETCURSEL, 0, 0)));
  line += " focus=" + Dec(GetDlgCtrlID(Focused()));
  line += " items";
  for (LRESULT i = 0, n = SendMessageA(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
    char text[512] = {};
    // The length leaves out the closing zero, so 511 bytes still fit in the buffer; a longer entry
    // is logged as an empty text.
    if (SendMessageA(list, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof text))
      SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    line += " " + Quote(text);
  }
  Log(line);
}

void LogBox() {
  HWND text = GetDlgItem(current, 0xFFFF);
  if (!text) text = GetDlgItem(current, 100);
  Log("action box caption=" + Quote(TextOf(current)) + " text=" + Quote(TextOf(text)));
  answeredBoxes.insert(current);
}

void WaitClosed() {
  // A window that is only hidden counts as closed too.
  for (DWORD waited = 0; IsWindow(current) && IsWindowVisible(current); waited += kPollMs) {
    if (waited >= kWindowWaitMs) GiveUp("timeout waiting for the window to close");
    Sleep(kPollMs);
  }
}

std::string ScriptFolderFile(const std::string& name) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  return folder.substr(0, folder.find_last_of("\\/:") + 1) + "plugins\\QZLuaScripts\\" + name;
}

// A script that vanishes between the listing and the run.
void Delete(const std::string& name) {
  std::string path = ScriptFolderFile(name);
  if (!DeleteFileA(path.c_str()))
    GiveUp("cannot delete " + Quote(path) + " error=" + Dec(GetLastError()));
}

void Pause(const std::string& file) {
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) GiveUp("cannot create " + Quote(file));
  // The file was opened without sharing, so nobody could delete it while this handle is open. The
  // wait that follows has no time limit of its own.
  CloseHandle(h);
  while (GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES) Sleep(kPollMs);
}

// Splits "verb argument": the argument is the rest of the text after one blank.
void Split(const std::string& action, std::string* verb, std::string* arg) {
  // Only the first blank splits: "click Run script" gives "click" and "Run script". Without a
  // blank the whole text is the verb.
  std::size_t blank = action.find(' ');
  *verb = action.substr(0, blank);
  *arg = blank == std::string::npos ? "" : action.substr(blank + 1);
}

void Perform(const std::string& action) {
  std::string verb, arg;
  Split(action, &verb, &arg);
  if (verb == "chooser") {
    current = WaitForWindow(IsChooser, "chooser");
    LogChooser();
    return;
  }
  if (verb == "box") {
    current = WaitForWindow(IsBox, "message box");
    LogBox();
    return;
  }
  if (verb == "closed") {
    WaitClosed();
    Log("action closed");
    return;
  }
  Log("action " + action);  // before its effects, which may follow at once
  if (verb == "key") PressKey(arg);
  else if (verb == "type") Type(arg);
  else if (verb == "click") Click(arg);
  else if (verb == "dblclick") DoubleClickEntry(std::atoi(arg.c_str()));
  else if (verb == "sleep") Sleep(std::atoi(arg.c_str()));
  else if (verb == "pause") Pause(arg);
  else if (verb == "delete") Delete(arg);
}

// The next run's windows come only after this one's are gone.
void WaitForRunEnd() {
  while (runsEnded <= run) Sleep(1);
}

DWORD WINAPI ActionThread(void*) {
  // run is shared with WaitForWindow, which compares it with runsEnded, so it must advance only
  // after WaitForRunEnd has seen the previous run finish.
  for (run = 0; run < runs; ++run) {
    answeredBoxes.clear();  // a handle may come back in a later run
    for (const std::string& a : actions) Perform(a);
    if (run + 1 < runs) WaitForRunEnd();
  }
  return 0;
}

}  // namespace

// Checks the whole list before the first action, so that Perform needs no branch for an unknown
// verb and its numbers are known to be digits.
bool CheckActions(const std::vector<std::string>& list, std::string* error) {
  for (const std::string& a : list) {
    std::string verb, arg;
    Split(a, &verb, &arg);
    bool alt = arg.rfind("Alt+", 0) == 0;
    bool ok = verb == "chooser" || verb == "box" || verb == "closed" ||
              (verb == "key" && KeyCode(alt ? arg.substr(4) : arg)) ||
              (verb == "type" && KeyCode(arg)) ||
              ((verb == "click" || verb == "pause" || verb == "delete") && !arg.empty()) ||
              ((verb == "dblclick" || verb == "sleep") && !arg.empty() &&
               arg.find_first_not_of("0123456789") == std::string::npos);
    if (!ok) return *error = "bad action " + Quote(a), false;
  }
  return true;
}

void StartActions(const std::vector<std::string>& list, int runCount) {
  actions = list;
  runs = runCount;
  // The calling thread is taken as the one that owns the windows, so this must be called on the
  // thread that creates them and pumps their messages.
  guiThread = GetCurrentThreadId();
  if (actions.empty()) return;
  drainMessage = RegisterWindowMessageA("qzhost drain");
  drained = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // Message, event and hook are ready before the thread starts; without the hook each Drain would
  // sit out its full time limit.
  queueHook = SetWindowsHookExA(WH_GETMESSAGE, WatchQueue, nullptr, guiThread);
  thread = CreateThread(nullptr, 0, ActionThread, nullptr, 0, nullptr);
}

void RunEnded() { InterlockedIncrement(&runsEnded); }

void WaitForActions() {
  // Messages must go on being handled during the wait: the action thread sends messages to windows
  // of this thread and would otherwise block, and this wait would never end. Without a thread it
  // returns at once.
  while (thread && MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

}  // namespace qzhost
