// qzhost.exe: a small MDI editor that loads QZLua.dll like the QZ host does.
#include <windows.h>

#include <cstdio>
#include <string>

#include "standin/automation/automation.h"
#include "standin/automation/measure.h"
#include "standin/base/clipboard.h"
#include "standin/base/host_process.h"
#include "standin/base/log.h"
#include "standin/clipboard_formats.h"
#include "standin/options.h"
#include "standin/plugin/float_check.h"
#include "standin/plugin/plugin_host.h"
#include "standin/plugin_runs.h"
#include "standin/windows/document_files.h"
#include "standin/windows/documents.h"
#include "standin/windows/editor_window.h"
#include "standin/windows/main_window.h"
#include "standin/windows/menus.h"
#include "standin/windows/output_pane.h"

namespace qzhost {
namespace {

DWORD WINAPI Watchdog(void* seconds) {
  // The number itself travels in the pointer, so no memory has to outlive StartWatchdog.
  long limit = static_cast<long>(reinterpret_cast<UINT_PTR>(seconds));
  Sleep(static_cast<DWORD>(limit) * 1000);
  FailAndExit(kStatusTimeout, "timeout: the host ran longer than " + Dec(limit) + " s");
}

void StartWatchdog(int seconds) {
  void* limit = reinterpret_cast<void*>(static_cast<UINT_PTR>(seconds));
  HANDLE thread = CreateThread(nullptr, 0, Watchdog, limit, 0, nullptr);
  if (thread) CloseHandle(thread);  // it runs on; nothing waits for it
}

void PrepareClipboard(const Options& o) {
  // Without one of these options the user's clipboard is left untouched.
  if (!o.setClipboard && !o.emptyClipboard && !WantsClipboardFormats(o)) return;
  OpenedClipboard clipboard(nullptr);
  if (!clipboard.open()) return;
  // Emptied once, before anything is put, so that the text and the further formats end up there
  // together. With emptyClipboard alone nothing follows.
  clipboard.Empty();
  if (o.setClipboard) clipboard.PutText(o.clipboard);
  PutClipboardFormats(o, clipboard);
}

void AddAttribute(const std::string& path, DWORD attribute) {
  DWORD now = GetFileAttributesA(path.c_str());
  // The new attribute is or-ed into the present ones, so a path given as both hidden and system
  // ends up with both.
  bool ok = now != INVALID_FILE_ATTRIBUTES && SetFileAttributesA(path.c_str(), now | attribute);
  Log("host attribute " + Quote(path) + " " + Hex(attribute) + (ok ? " ok" : " failed"));
}

void OpenStartDocuments(const Options& o) {
  for (const std::string& path : o.documents) OpenDocument(path);
  Document* d = ActiveDocument();
  if (!d) return;
  // The caret goes first, because the selection below runs from the buffer's caret to the anchor.
  if (o.hasCaret) d->buffer.SetCaret(o.caret);
  if (o.hasAnchor) d->buffer.SetSelection(d->buffer.caret(), o.anchor);
  InvalidateRect(d->edit, nullptr, TRUE);
}

// On the standard streams, not in a box: a box would wait for a user who is not there.
int Usage(const std::string& error) {
  Log("fail usage: " + error);
  std::fprintf(stderr, "qzhost: %s\n%s", error.c_str(), HelpText().c_str());
  return kStatusUsage;
}

void RunMessageLoop() {
  MSG msg;
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; the comparison ends the loop on both.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

int Run(HINSTANCE instance) {
  Options o;
  std::string error;
  bool parsed = ParseOptions(CommandLineArgs(), &o, &error);
  // Opened before the result of parsing is looked at, so that a usage error can reach the log too.
  OpenLog(o.logPath);
  if (!parsed || !CheckActions(o.actions, &error)) return Usage(error);
  if (o.help) {
    std::fputs(HelpText().c_str(), stdout);
    return kStatusOk;
  }
  if (o.pluginPath.empty()) o.pluginPath = BesideHost("QZLua.dll");
  // Started before the DLL is loaded, so the time limit also covers a plug-in that hangs while
  // loading.
  if (o.exitWhenDone) {
    StartWatchdog(o.timeoutSeconds);
    EchoDebugOutputToStderr();
  }
  Log("host start plugin=" + Quote(o.pluginPath));
  if (o.hasFloatState) UseHostFloatState(o.floatState);
  PrepareClipboard(o);
  CopyWholeLines(o.getLineWhole);
  for (const std::string& p : o.hide) AddAttribute(p, FILE_ATTRIBUTE_HIDDEN);
  for (const std::string& p : o.system) AddAttribute(p, FILE_ATTRIBUTE_SYSTEM);
  PlanRuns(o);
  if (!CreateHostWindows(instance, {OnRunPlugin, OnFinish, PluginAbout, OnUnloadRequest})) {
    Log("fail cannot create the host's windows (no display?)");
    return kStatusLoadFailed;
  }
  OpenStartDocuments(o);
  LogDocuments("before");
  // A failed load does not end the host here: the windows stay, and the failure status decides
  // below what is started.
  if (LoadPlugin(o.pluginPath)) QueryPlugin();
  ShowPluginTitle(MainWindow(), PluginTitle());
  if (o.latency) EnableLatency();
  if (Failure() == kStatusOk) StartActions(o.actions, o.runs);  // nothing to answer from a refused DLL
  if (o.run && Failure() == kStatusOk) {
    // Posted, not called, so the run begins only once the message loop below is going.
    PostMessageA(MainWindow(), kRunMessage, 0, 0);
  } else {
    RunEnded();
    // No run will come, so the finish message is posted directly. Without exitWhenDone the loop
    // just goes on.
    if (o.exitWhenDone) PostMessageA(MainWindow(), kFinishMessage, 0, 0);
  }
  RunMessageLoop();
  ReleaseActions();
  ReleasePluginTexts();
  CloseLog();
  // Read after the loop has ended, so a failure recorded during the run still becomes the exit
  // status.
  return Failure();
}

}  // namespace
}  // namespace qzhost

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return qzhost::Run(instance); }
