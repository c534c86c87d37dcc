// The probe's entry points, named as the host finds them (probe.def).
#include <cstdlib>

#include "bench/wine/probe.h"
#include "host/context.h"
#include "plugin/plugin.h"


extern "C" {

int __stdcall DllMain(void* instance, unsigned long reason, void*) {
  return qz::LibraryEntry(reinterpret_cast<sys::Instance>(instance), reason);
}

int __stdcall QZP_QUERYPLUGIN(void** name, void** version, void** date, void** author,
                              void** homePage, void** contact) {
  void** const texts[6] = {name, version, date, author, homePage, contact};
  return qz::QueryPlugin(texts);
}

int __stdcall QZP_RUNPLUGIN(std::uint32_t* hostArg1, std::uint32_t* hwndMain,
                            std::uint32_t* hwndEdit, std::uint32_t* hwndMdiClient,
                            std::uint32_t* hostArg5, std::uint32_t* hwndTabs) {
  // The order matters: LatencyRun takes the main window from values[1] and the MDI client from
  // values[3].
  const std::uint32_t* const values[6] = {hostArg1, hwndMain, hwndEdit, hwndMdiClient, hostArg5, hwndTabs};
  // Read on each run. When it is unset, or neither calls nor prints, control falls through to
  // LatencyRun.
  const char* mode = std::getenv("QZLUA_PROBE");
  if (mode && std::string(mode) == "calls") {
    // MeasureCalls is given only the script folder, so the handles, which the host passes by
    // pointer, go into hostContext first.
    qz::hostContext.hwndMain = *hwndMain;
    qz::hostContext.hwndEdit = *hwndEdit;
    qz::hostContext.hwndMdiClient = *hwndMdiClient;
    probe::MeasureCalls(qz::scriptFolder);
    qz::PostUnloadRequest();
    return 0;
  }
  if (mode && std::string(mode) == "prints") {
    probe::MeasurePrints();
    // MeasurePrints posts no unload request itself; LatencyRun does so on its control and chooser
    // runs.
    qz::PostUnloadRequest();
    return 0;
  }
  probe::LatencyRun(values);
  return 0;
}

void __stdcall UNLOADDLL() {}

}  // extern "C"
