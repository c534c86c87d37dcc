// The library's entry point and the three exports the host finds by name
// (undecorated through QZLua.def). Each wraps its portable body so that no
// C++ exception reaches the host.
#include <cstdint>

#include "plugin/plugin.h"

// libstdc++, linked in statically, sets aside an emergency pool for exceptions each time
// the DLL is loaded and does not give it back when the DLL is unloaded. The host unloads us
// after every run, so each run would leak it: a static object returns it at unload.
namespace __gnu_cxx {
void __freeres();
}

namespace {
struct ReleaseRuntimeAtUnload {
  ~ReleaseRuntimeAtUnload() { __gnu_cxx::__freeres(); }
} releaseRuntimeAtUnload;
}  // namespace

extern "C" {

int __stdcall DllMain(void* instance, unsigned long reason, void*) {
  try {
    return qz::LibraryEntry(reinterpret_cast<sys::Instance>(instance), reason);
  } catch (...) {
    return reason == qz::kProcessAttach;  // the folder may be wrong; loading still works
  }
}

int __stdcall QZP_QUERYPLUGIN(void** name, void** version, void** date, void** author,
                              void** homePage, void** contact) {
  try {
    void** const texts[6] = {name, version, date, author, homePage, contact};
    return qz::QueryPlugin(texts);
  } catch (...) {
    return 1;
  }
}

int __stdcall QZP_RUNPLUGIN(std::uint32_t* hostArg1, std::uint32_t* hwndMain,
                            std::uint32_t* hwndEdit, std::uint32_t* hwndMdiClient,
                            std::uint32_t* hostArg5, std::uint32_t* hwndTabs) {
  try {
    const std::uint32_t* const values[6] = {hostArg1, hwndMain, hwndEdit,
                                            hwndMdiClient, hostArg5, hwndTabs};
    return qz::RunPlugin(values);
  } catch (...) {
    return 0;
  }
}

void __stdcall UNLOADDLL() {}

}  // extern "C"
