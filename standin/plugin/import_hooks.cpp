#include "standin/plugin/import_hooks.h"

#include <cstring>
#include <map>
#include <string>

#include "host/edit_range.h"
#include "host/messages.h"
#include "standin/automation/measure.h"
#include "standin/base/log.h"
#include "standin/model/editor_messages.h"
#include "standin/model/editor_commands.h"
#include "standin/plugin/float_check.h"
#include "standin/plugin/import_table.h"
#include "standin/windows/documents.h"
#include "standin/windows/host_commands.h"
#include "standin/windows/main_window.h"
#include "standin/windows/output_pane.h"

namespace qzhost {
namespace {

HMODULE watched = nullptr;
// Sequence numbers of each handle's last allocation and last release, since the record was
// cleared: the string cache hands a freed address out again at once.
std::map<BSTR, unsigned> lastAlloc, lastFree;
unsigned sequence = 0;

using SendFn = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
using PostFn = BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
using BoxFn = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);
using AllocFn = BSTR(WINAPI*)(LPCSTR, UINT);
using FreeFn = void(WINAPI*)(BSTR);
using DebugOutputFn = void(WINAPI*)(LPCSTR);

// GETLINE gives 0 for a line that is not there as for an empty one: the log tells them apart.
bool HasLine(HWND editor, int line) {
  Document* d = FindDocument(editor);
  return d && line >= 0 && line < d->buffer.LineCount();
}

SendFn realSend;
PostFn realPost;
BoxFn realBox;
AllocFn realAlloc;
FreeFn realFree;
DebugOutputFn realDebugOutput;

std::string RangeText(const qz::EditRange* r) {
  if (!r) return "range=null";
  return "range=" + Dec(r->startLine) + ":" + Dec(r->startColumn) + "-" + Dec(r->endLine) + ":" +
         Dec(r->endColumn) + "/" + Dec(r->reserved);
}

// A long text is cut in the log; its length is always given.
std::string TextField(const char* text, std::size_t limit) {
  if (!text) return "text=null";
  std::size_t n = strnlen(text, limit);
  std::string shown(text, n < 120 ? n : 120);
  return "len=" + Dec(static_cast<long>(n)) + " text=" + Quote(shown) + (n > 120 ? "..." : "");
}

std::string ParamName(WPARAM value) {
  if (watched && value == reinterpret_cast<WPARAM>(watched)) return "plugin";
  return Hex(value);
}

std::string MessageName(HWND window, UINT message) {
  if (message == WM_MDIGETACTIVE) return "WM_MDIGETACTIVE";
  if (message == WM_MDIACTIVATE) return "WM_MDIACTIVATE";
  if (IsHostEditor(window)) {
    switch (message) {
      case qz::GETSEL: return "GETSEL";
      case qz::GETLINE: return "GETLINE";
      case qz::REPLACETEXT: return "REPLACETEXT";
      case qz::EXECUTECMD: return "EXECUTECMD";
    }
    if (const char* name = TextMessageName(message)) return name;
  }
  if (const char* name = HostCommandName(message)) return name;
  return Dec(static_cast<long>(message));
}

LRESULT WINAPI HookSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  long long arrived = LatencyClock();  // first, so that the figure holds none of the hook's work
  CheckFloatStateInHost("SendMessageA");
  std::string before;
  bool editor = IsHostEditor(window);
  if (editor && message == qz::REPLACETEXT)
    before = RangeText(reinterpret_cast<qz::EditRange*>(wParam)) + " " +
             TextField(reinterpret_cast<const char*>(lParam), ~std::size_t{0});
  LRESULT result = realSend(window, message, wParam, lParam);
  if (HostWindowName(window).empty()) return result;  // the plug-in's own windows
  if (arrived) HostSendArrived(arrived, MessageName(window, message));
  std::string line = "send " + WindowName(window) + " " + MessageName(window, message) + " ";
  if (editor && (message == qz::GETSEL || message == qz::SETSEL)) {
    line += Hex(wParam) + " " + RangeText(reinterpret_cast<qz::EditRange*>(lParam));
  } else if (editor && message == qz::GETLINE) {
    // Only what the editor wrote is read: the plug-in's buffer may be smaller than ours.
    line += Dec(static_cast<long>(wParam)) + " ";
    line += !HasLine(window, static_cast<int>(wParam)) ? std::string("no-line")
                       : TextField(reinterpret_cast<const char*>(lParam),
                                   static_cast<std::size_t>(result));
  } else if (editor && message == qz::REPLACETEXT) {
    line += before;
  } else if (message == WM_MDIACTIVATE) {
    line += WindowName(reinterpret_cast<HWND>(wParam)) + " " + Hex(lParam);
  } else if (editor && message == qz::EXECUTECMD) {
    const char* name = CommandName(static_cast<unsigned>(wParam));
    line += (name ? std::string(name) : Dec(static_cast<long>(wParam))) + " " + Hex(lParam);
  } else {
    line += ParamName(wParam) + " " + Hex(lParam);
  }
  std::string shown = message == WM_MDIGETACTIVE ? WindowName(reinterpret_cast<HWND>(result))
                                                 : Dec(static_cast<long>(result));
  Log(line + " -> " + shown);
  return result;
}

BOOL WINAPI HookPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  BOOL result = realPost(window, message, wParam, lParam);
  Log("post " + WindowName(window) + " " + MessageName(window, message) + " " +
      ParamName(wParam) + " " + Hex(lParam) + " -> " + Dec(result));
  return result;
}

int WINAPI HookBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  CheckFloatStateInHost("MessageBoxA");
  Log("box owner=" + WindowName(owner) + " caption=" + Quote(caption) + " text=" + Quote(text) +
      " style=" + Hex(style) + " ms=" + Dec(MillisecondsIntoRun()));
  int result = realBox(owner, text, caption, style);
  Log("box closed -> " + Dec(result));
  return result;
}

void WINAPI HookDebugOutput(LPCSTR text) {
  CheckFloatStateInHost("OutputDebugStringA");
  Log("debug text=" + Quote(text));
  ShowDebugOutput(text);
  realDebugOutput(text);
}

BSTR WINAPI HookAlloc(LPCSTR text, UINT length) {
  BSTR s = realAlloc(text, length);
  lastAlloc[s] = ++sequence;
  return s;
}

void WINAPI HookFree(BSTR s) {
  if (s) lastFree[s] = ++sequence;
  realFree(s);
}

}  // namespace

void InstallImportHooks(HMODULE plugin) {
  watched = plugin;
  HookImport(plugin, "user32.dll", "SendMessageA", &HookSend, &realSend);
  HookImport(plugin, "user32.dll", "PostMessageA", &HookPost, &realPost);
  HookImport(plugin, "user32.dll", "MessageBoxA", &HookBox, &realBox);
  HookImport(plugin, "kernel32.dll", "OutputDebugStringA", &HookDebugOutput, &realDebugOutput);
  HookImport(plugin, "oleaut32.dll", "SysAllocStringByteLen", &HookAlloc, &realAlloc);
  HookImport(plugin, "oleaut32.dll", "SysFreeString", &HookFree, &realFree);
}

void ForgetPlugin() { watched = nullptr; }

bool PluginMadeLiveString(BSTR s) {
  auto made = lastAlloc.find(s);
  if (made == lastAlloc.end()) return false;
  auto released = lastFree.find(s);
  return released == lastFree.end() || released->second < made->second;
}

bool PluginFreedString(BSTR s) { return lastFree.count(s) != 0; }

void ClearStringRecord() {
  lastAlloc.clear();
  lastFree.clear();
}

}  // namespace qzhost
