#include "standin/plugin_runs.h"

#include "standin/automation/automation.h"
#include "standin/automation/measure.h"
#include "standin/base/clipboard.h"
#include "standin/base/host_process.h"
#include "standin/base/log.h"
#include "standin/clipboard_formats.h"
#include "standin/plugin/plugin_host.h"
#include "standin/windows/documents.h"
#include "standin/windows/main_window.h"
#include "standin/windows/menus.h"

namespace qzhost {
namespace {

struct Runs {
  const Options* options = nullptr;
  int started = 0;
} runs;

void LogClipboard() {
  std::optional<std::string> text = ClipboardText(MainWindow());
  Log(text ? "clipboard text=" + Quote(*text) : std::string("clipboard none"));
}

// Our windows disable the main window while they are shown: it must be usable again after.
void LogMainWindowState() {
  HWND main = MainWindow();
  Log(std::string("host main ") + (!IsWindow(main) ? "gone" : IsWindowEnabled(main) ? "enabled" : "disabled"));
}

}  // namespace

// Only the address is kept, so options must outlive the runs.
void PlanRuns(const Options& options) { runs.options = &options; }

void OnRunPlugin() {
  if (PluginRunning()) {  // a script asked for it, through the menu: a run inside the run
    RunPlugin({MainWindow(), ActiveEditor(), MdiClient(), Tabs()});
    LogMainWindowState();
    return;
  }
  const Options& o = *runs.options;
  ++runs.started;
  if (o.memoryReport) LogMemory("before-run " + Dec(runs.started));
  if (!PluginLoaded() && LoadPlugin(o.pluginPath)) QueryPlugin();
  if (PluginLoaded() && QueryPlugin()) {
    ShowPluginTitle(MainWindow(), PluginTitle());
    RunPlugin({MainWindow(), ActiveEditor(), MdiClient(), Tabs()});
    LogMainWindowState();
  }
  RunEnded();
  ForgetKey();
  ShowPluginTitle(MainWindow(), PluginTitle());
  // Behind the plug-in's two UNLOADPLUGIN posts: the next run loads the DLL again.
  if (runs.started < o.runs) PostMessageA(MainWindow(), kRunMessage, 0, 0);
  else if (o.exitWhenDone) PostMessageA(MainWindow(), kFinishMessage, 0, 0);
}

void OnFinish() {
  WaitForActions();
  if (runs.options->memoryReport) {
    LogMemory("end runs=" + Dec(runs.started));
    LogMemoryGrowth();
  }
  LogDocuments("after");
  LogClipboard();
  LogClipboardFormats(*runs.options);
  Log("host exit " + Dec(Failure()));
  DestroyWindow(MainWindow());
}

}  // namespace qzhost
