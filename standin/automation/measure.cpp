#include "standin/automation/measure.h"

#include <windows.h>
#include <psapi.h>

#include <cstring>

#include "standin/base/log.h"

namespace qzhost {
namespace {

bool measuring = false;
long long ticksPerSecond = 1;
// Written by the automation thread before the flag is raised, read by the host's thread
// after it took the flag down: the interlocked exchanges order the two.
long firstPrivate = -1, firstHeap = 0;
DWORD runStart = 0;
char keyName[32];
long long keyAt;
volatile LONG keyPending = 0;

// Committed private pages, as Windows counts private bytes: wine gives 0 for PrivateUsage.
unsigned long CommittedPrivate() {
  unsigned long total = 0;
  MEMORY_BASIC_INFORMATION m;
  for (const char* at = nullptr; VirtualQuery(at, &m, sizeof m) == sizeof m;
       at = static_cast<const char*>(m.BaseAddress) + m.RegionSize) {
    if (m.State == MEM_COMMIT && m.Type == MEM_PRIVATE) total += m.RegionSize;
    if (static_cast<const char*>(m.BaseAddress) + m.RegionSize < at) break;  // wrapped round
  }
  return total;
}

// Bytes in blocks in use, over every heap of the process (the C runtime's among them).
unsigned long HeapInUse() {
  HANDLE heaps[64];
  DWORD n = GetProcessHeaps(64, heaps);
  unsigned long total = 0;
  for (DWORD i = 0; i < n && i < 64; ++i) {
    if (!HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY e{};
    while (HeapWalk(heaps[i], &e))
      if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += e.cbData;
    HeapUnlock(heaps[i]);
  }
  return total;
}

}  // namespace

void LogMemory(const std::string& when) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof counters);
  long privateBytes = static_cast<long>(CommittedPrivate()), heapBytes = static_cast<long>(HeapInUse());
  if (firstPrivate < 0) firstPrivate = privateBytes, firstHeap = heapBytes;
  Log("memory " + when + " private=" + Dec(privateBytes) + " heap=" + Dec(heapBytes) +
      " private-usage=" + Dec(static_cast<long>(counters.PrivateUsage)) +
      " working-set=" + Dec(static_cast<long>(counters.WorkingSetSize)));
}

void LogMemoryGrowth() {
  if (firstPrivate < 0) return;
  Log("memory growth private=" + Dec(static_cast<long>(CommittedPrivate()) - firstPrivate) +
      " heap=" + Dec(static_cast<long>(HeapInUse()) - firstHeap));
}

void RunStarting() { runStart = GetTickCount(); }
long MillisecondsIntoRun() { return static_cast<long>(GetTickCount() - runStart); }

void EnableLatency() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  ticksPerSecond = f.QuadPart;
  measuring = true;
}

long long LatencyClock() {
  if (!measuring) return 0;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

void KeyPosted(const std::string& key) {
  if (!measuring) return;
  std::strncpy(keyName, key.c_str(), sizeof keyName - 1);
  keyAt = LatencyClock();
  InterlockedExchange(&keyPending, 1);
}

void HostSendArrived(long long arrived, const std::string& message) {
  if (!measuring || !InterlockedExchange(&keyPending, 0)) return;
  long long micros = (arrived - keyAt) * 1000000 / ticksPerSecond;
  Log(std::string("latency key ") + keyName + " to " + message + " us=" + Dec(static_cast<long>(micros)));
}

void ForgetKey() { InterlockedExchange(&keyPending, 0); }

}  // namespace qzhost
