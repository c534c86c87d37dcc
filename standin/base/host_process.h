// The host process itself: its exit status, which the first host failure sets, and its own
// folder.
#pragma once

#include <string>

namespace qzhost {

// Exit statuses: 0 when the host worked, whatever the plug-in did.
enum HostStatus {
  kStatusOk = 0,
  kStatusUsage = 1,
  kStatusLoadFailed = 2,     // the DLL is missing or will not load
  kStatusExportMissing = 3,  // one of the three entry points is missing
  kStatusStackBroken = 4,    // an entry point did not restore the stack pointer
  kStatusTimeout = 5,        // a window to answer never came, or the watchdog fired
  kStatusFloatState = 6,     // the floating-point state was not the host's (--fp-state)
};

HostStatus Failure();                                  // the first host failure, or kStatusOk
void Fail(HostStatus status, const std::string& why);  // logs "fail WHY"
// Fails, logs "host exit S" and ends the process at once, from any thread.
[[noreturn]] void FailAndExit(HostStatus status, const std::string& why);

std::string BesideHost(const std::string& file);  // a path in the host's own folder

}  // namespace qzhost
