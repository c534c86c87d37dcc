/*
 * Turns stroke names such as Alt+F4 into key messages posted to one control or into system input,
 * and posts characters and mouse clicks. StartUserInput must run first, since it fills the shared
 * queue record with the thread, the marker message, the event and the hook. PressKey and
 * TypeCharacters then use Drain to wait for the host's thread, while TypeKey and the clicks return
 * without waiting.
 */
#include "standin/automation/user_input.h"

#include <cctype>
#include <cstdlib>

namespace qzhost {
namespace {

constexpr DWORD kPollMs = 20;
constexpr DWORD kDrainWaitMs = 5000;

struct Key {
  const char* name;
  UINT vk;
};
const Key kKeys[] = {
    {"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},   {"Space", VK_SPACE},
    {"Up", VK_UP},        {"Down", VK_DOWN},     {"Left", VK_LEFT}, {"Right", VK_RIGHT},
    {"Home", VK_HOME},    {"End", VK_END},
};

UINT KeyCode(const std::string& name) {
  for (const Key& k : kKeys)
    if (name == k.name) return k.vk;
  // The size test leaves a lone F to the letter case below. F12 gives VK_F1 + 11; F13 falls
  // through to 0, which IsKeyStroke takes as no key.
  if (name.size() >= 2 && name[0] == 'F') {
    int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 12) return VK_F1 + n - 1;
  }
  // The virtual-key codes of letters and digits equal their upper-case ASCII codes, so "a" and "A"
  // both give 0x41.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  return 0;
}

bool HasAlt(const std::string& stroke) { return stroke.rfind("Alt+", 0) == 0; }
bool HasCtrl(const std::string& stroke) { return stroke.rfind("Ctrl+", 0) == 0; }

// The key without its modifier.
std::string KeyName(const std::string& stroke) {
  if (HasAlt(stroke)) return stroke.substr(4);
  if (HasCtrl(stroke)) return stroke.substr(5);
  return stroke;
}

// Posted key strokes queue up behind each other, but the characters that TranslateMessage
// makes from them are posted behind whatever is queued then. So each stroke waits until the
// host's thread has taken a marker from its queue, twice: then its character is handled too.
struct Queue {
  DWORD thread = 0;
  UINT drainMessage = 0;
  HANDLE drained = nullptr;
  HHOOK hook = nullptr;
} queue;

LRESULT CALLBACK WatchQueue(int code, WPARAM removed, LPARAM lParam) {
  const MSG* m = reinterpret_cast<const MSG*>(lParam);
  // The marker is a thread message, hence the null window. Only its removal counts: a peek that
  // leaves it queued shows it here too.
  if (code == HC_ACTION && removed == PM_REMOVE && !m->hwnd && m->message == queue.drainMessage)
    SetEvent(queue.drained);
  return CallNextHookEx(queue.hook, code, removed, lParam);
}

void Drain() {
  for (int i = 0; i < 2; ++i) {
    // The event is manual-reset, so without this the previous marker's signal would end the next
    // wait at once.
    ResetEvent(queue.drained);
    PostThreadMessageA(queue.thread, queue.drainMessage, 0, 0);
    WaitForSingleObject(queue.drained, kDrainWaitMs);
  }
}

}  // namespace

void StartUserInput(DWORD guiThread) {
  queue.thread = guiThread;
  queue.drainMessage = RegisterWindowMessageA("qzhost drain");
  queue.drained = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  queue.hook = SetWindowsHookExA(WH_GETMESSAGE, WatchQueue, nullptr, guiThread);
}

void StopUserInput() {
  // The hook goes before the event, as WatchQueue signals that handle. Clearing the record makes a
  // second call harmless.
  if (queue.hook) UnhookWindowsHookEx(queue.hook);
  if (queue.drained) CloseHandle(queue.drained);
  queue = Queue{};
}

bool IsKeyStroke(const std::string& stroke) { return KeyCode(KeyName(stroke)) != 0; }

HWND FocusIn(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // Fifty looks 20 ms apart: about a second for a new window to get its focus.
  for (int i = 0; i < 50; ++i, Sleep(kPollMs)) {
    if (GetGUIThreadInfo(queue.thread, &info) && info.hwndFocus &&
        (!window || info.hwndFocus == window || IsChild(window, info.hwndFocus)))
      return info.hwndFocus;
  }
  return window;  // nothing in the window has the focus: the window gets the keys
}

void PressKey(HWND target, const std::string& stroke) {
  bool alt = HasAlt(stroke);
  UINT vk = KeyCode(KeyName(stroke));
  LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
  // Repeat count 1 in the low word, the scan code from bit 16, and bit 29 set while Alt is held.
  LPARAM down = 1 | scan | (alt ? KF_ALTDOWN << 16 : 0);
  PostMessageA(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, down);
  Drain();
  PostMessageA(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, down | 0xC0000000);
  Drain();
}

bool TypeKey(const std::string& stroke) {
  bool alt = HasAlt(stroke);
  INPUT strokes[4] = {};
  int n = 0;
  auto add = [&](UINT vk, DWORD flags) {
    strokes[n].type = INPUT_KEYBOARD;
    strokes[n].ki.wVk = static_cast<WORD>(vk);
    strokes[n++].ki.dwFlags = flags;
  };
  UINT vk = KeyCode(KeyName(stroke));
  UINT modifier = alt ? VK_MENU : HasCtrl(stroke) ? VK_CONTROL : 0;
  // The modifier encloses the key: Ctrl+Z makes four events, plain Enter two.
  if (modifier) add(modifier, 0);
  add(vk, 0);
  add(vk, KEYEVENTF_KEYUP);
  if (modifier) add(modifier, KEYEVENTF_KEYUP);
  return SendInput(n, strokes, sizeof(INPUT)) == static_cast<UINT>(n);
}

void TypeCharacters(HWND target, const std::string& text) {
  // Without the cast, a signed char such as 0xE9 would reach the window as a huge value instead of
  // 233.
  for (char c : text) PostMessageA(target, WM_CHAR, static_cast<unsigned char>(c), 1);
  Drain();
}

void PostClick(HWND w, POINT p, bool twice) {
  LPARAM at = MAKELPARAM(p.x, p.y);
  PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(w, WM_LBUTTONUP, 0, at);
  if (!twice) return;
  // Windows makes no double-click out of posted messages, so the second press is posted as one.
  PostMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageA(w, WM_LBUTTONUP, 0, at);
}

void ClickMiddle(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  PostClick(w, {r.right / 2, r.bottom / 2}, false);
}

}  // namespace qzhost
