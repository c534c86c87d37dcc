// Figures for the soak: the process's memory between runs, and the time from a key stroke
// that the automation posts to the plug-in's first message to a host window after it.
#pragma once

#include <string>

namespace qzhost {

// "memory WHEN private=B heap=B private-usage=B working-set=B": the committed private pages,
// the bytes in use on the heaps, and two of the process's memory counters.
void LogMemory(const std::string& when);
// "memory growth private=B heap=B": from the first LogMemory to now.
void LogMemoryGrowth();

// The time since the plug-in's run entry point was called, for the box lines.
void RunStarting();
long MillisecondsIntoRun();

void EnableLatency();
long long LatencyClock();  // a QueryPerformanceCounter reading, or 0 when not measuring
// From the automation thread, just before it posts the key's WM_KEYDOWN.
void KeyPosted(const std::string& key);
// From the import hook, for a send to a host window that arrived at the clock reading
// arrived: the first one after a key logs "latency key K to MESSAGE us=N".
void HostSendArrived(long long arrived, const std::string& message);
void ForgetKey();  // the run is over: a key that reached no host window counts for nothing

}  // namespace qzhost
