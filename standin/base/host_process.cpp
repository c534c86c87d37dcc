/*
 * Keeps the first host failure as the exit status, ends the process when asked, and builds paths
 * beside the executable.
 */
#include "standin/base/host_process.h"

#include <windows.h>

#include "standin/base/log.h"

namespace qzhost {
namespace {

HostStatus failure = kStatusOk;

}  // namespace

void Fail(HostStatus status, const std::string& why) {
  if (failure == kStatusOk) failure = status;
  Log("fail " + why);
}

HostStatus Failure() { return failure; }

void FailAndExit(HostStatus status, const std::string& why) {
  Fail(status, why);
  Log("host exit " + Dec(status));
  CloseLog();
  TerminateProcess(GetCurrentProcess(), status);
  for (;;) Sleep(1000);  // TerminateProcess does not return for its own process
}

std::string BesideHost(const std::string& file) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the folder is empty.
  return folder.substr(0, folder.find_last_of("\\/:") + 1) + file;
}

}  // namespace qzhost
