// qzhost.exe: a small MDI editor that loads QZLua.dll like the QZ host does.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "qzhost/automation.h"
#include "qzhost/clipboard_formats.h"
#include "qzhost/editor_window.h"
#include "qzhost/float_check.h"
#include "qzhost/log.h"
#include "qzhost/main_window.h"
#include "qzhost/measure.h"
#include "qzhost/options.h"
#include "qzhost/plugin_host.h"

namespace qzhost {
namespace {

std::string BesideHost(const char* file) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  return folder.substr(0, folder.find_last_of("\\/:") + 1) + file;
}

// The pointer carries the number of seconds itself, not an address. On its own thread, the limit
// also holds when the host's thread is stuck in a script or a modal loop.
DWORD WINAPI Watchdog(void* seconds) {
  Sleep(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(seconds)) * 1000);
  Fail(kStatusTimeout, "timeout: the host ran longer than " +
                           Dec(static_cast<long>(reinterpret_cast<UINT_PTR>(seconds))) + " s");
  Log("host exit " + Dec(kStatusTimeout));
  CloseLog();
  TerminateProcess(GetCurrentProcess(), kStatusTimeout);
  return 0;
}

void PrepareClipboard(const Options& o) {
  if (!o.setClipboard && !o.emptyClipboard && !WantsClipboardFormats(o)) return;
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  if (o.setClipboard) {
    // The clipboard takes text as a movable global block, with a closing zero, hence the extra
    // byte.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, o.clipboard.size() + 1);
    if (block) {
      char* p = static_cast<char*>(GlobalLock(block));
      memcpy(p, o.clipboard.c_str(), o.clipboard.size() + 1);
      GlobalUnlock(block);
      // Once SetClipboardData succeeds the system owns the block and it must not be freed here;
      // only after a failure is it still ours.
      if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    }
  }
  PutClipboardFormats(o);
  CloseClipboard();
}

void AddAttribute(const std::string& path, DWORD attribute) {
  DWORD now = GetFileAttributesA(path.c_str());
  // The new attribute is added to those the file has. A missing file is only logged as failed, and
  // the host goes on.
  bool ok = now != INVALID_FILE_ATTRIBUTES && SetFileAttributesA(path.c_str(), now | attribute);
  Log("host attribute " + Quote(path) + " " + Hex(attribute) + (ok ? " ok" : " failed"));
}

void OpenDocuments(const Options& o) {
  for (const std::string& path : o.documents) OpenDocument(path);
  TextBuffer* b = ActiveBuffer();
  if (!b) return;
  // The caret is set first because the selection runs from the caret to the anchor; with an anchor
  // alone it starts at the caret the document already has.
  if (o.hasCaret) b->SetCaret(o.caret);
  if (o.hasAnchor) b->SetSelection(b->caret(), o.anchor);
  InvalidateRect(ActiveEditor(), nullptr, TRUE);
}

// On the standard streams, not in a box: a box would wait for a user who is not there.
int Usage(const std::string& error) {
  Log("fail usage: " + error);
  std::fprintf(stderr, "qzhost: %s\n%s", error.c_str(), kUsage);
  return kStatusUsage;
}

int Run(HINSTANCE instance) {
  Options o;
  std::string error;
  std::vector<std::string> args = CommandLineArgs();
  bool parsed = ParseOptions(args, &o, &error);
  // Opened before the parse result is looked at, so that a usage error reaches the log as well.
  OpenLog(o.logPath);
  if (!parsed || !CheckActions(o.actions, &error)) return Usage(error);
  if (o.help) {
    std::fputs(kUsage, stdout);
    return kStatusOk;
  }
  if (o.pluginPath.empty()) o.pluginPath = BesideHost("QZLua.dll");
  // Started before the plug-in is loaded, so time spent in loading and querying it counts towards
  // the limit.
  if (o.exitWhenDone)
    CreateThread(nullptr, 0, Watchdog, reinterpret_cast<void*>(static_cast<UINT_PTR>(o.timeoutSeconds)), 0, nullptr);
  Log("host start plugin=" + Quote(o.pluginPath));
  if (o.hasFloatState) UseHostFloatState(o.floatState);
  PrepareClipboard(o);
  CopyWholeLines(o.getLineWhole);
  for (const std::string& p : o.hide) AddAttribute(p, FILE_ATTRIBUTE_HIDDEN);
  for (const std::string& p : o.system) AddAttribute(p, FILE_ATTRIBUTE_SYSTEM);
  if (!CreateHostWindows(instance, o)) {
    Log("fail cannot create the host's windows (no display?)");
    return kStatusLoadFailed;
  }
  OpenDocuments(o);
  LogDocuments("before");
  if (LoadPlugin(o.pluginPath)) QueryPlugin();
  if (o.latency) EnableLatency();
  // Called on this thread, which created the windows, and before the run is posted, so the actions
  // are already waiting when the first window comes.
  if (Failure() == kStatusOk) StartActions(o.actions, o.runs);  // nothing to answer from a refused DLL
  if (o.run && Failure() == kStatusOk) {
    // Only posted: the run begins when the message loop below takes the message.
    PostMessageA(MainWindow(), kRunMessage, 0, 0);
  } else {
    // No run will come, so an action waiting for a window in the first round gives up after one
    // more look, not after the full wait.
    RunEnded();
    if (o.exitWhenDone) PostMessageA(MainWindow(), kFinishMessage, 0, 0);
  }
  MSG msg;
  // Ends at WM_QUIT, for which GetMessage returns 0, and also on its error value -1.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  ReleasePluginTexts();
  CloseLog();
  return Failure();
}

}  // namespace
}  // namespace qzhost

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return qzhost::Run(instance); }
