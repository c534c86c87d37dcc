// The six values the host hands over at the start of every run.
#pragma once

#include <cstdint>

#include "platform/system.h"

namespace qz {

struct HostContext {
  std::uint32_t hostArg1 = 0;     // read by nothing
  sys::Window hwndMain = 0;       // main window: owner of our windows, target of host commands
  sys::Window hwndEdit = 0;       // editor that receives EXECUTECMD
  sys::Window hwndMdiClient = 0;  // asked for the active document
  std::uint32_t hostArg5 = 0;     // read by nothing
  sys::Window hwndTabs = 0;       // document tabs, read by nothing
};

// The current run's context; overwritten by the next run, never cleared.
inline HostContext hostContext;

// The plug-in's own module, set when the library is attached: the unload request names it,
// and our dialogs are made with it.
inline sys::Instance instanceHandle = 0;

}  // namespace qz
