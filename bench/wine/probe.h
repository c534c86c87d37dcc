// The probe plug-in for `make bench-wine`: built from the plug-in's own core and its
// Win32 seam, loaded by the stand-in host like QZLua.dll. QZLUA_PROBE picks what a run
// measures; the figures are appended to the file QZLUA_PROBE_OUT names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct lua_State;

namespace probe {

// Writes one line of figures.
void Report(const std::string& line);
double Microseconds(long long from, long long to);  // between two Clock readings
long long Clock();
// This run's number in the host process, counting from 1: the environment outlives
// each unload of the DLL.
int NextRunNumber();
void RestoreImports();

// Milliseconds to run the chunk in L; -1 when it failed.
double RunMs(lua_State* L, const char* chunk);

// One line per repetition: the sums of measure(true) and measure(false) over `batches`
// turns, the one that goes first changing each turn, given to `format` as two doubles.
template <typename Measure>
void InTurns(int repetitions, int batches, const char* format, Measure measure) {
  for (int r = 0; r < repetitions; ++r) {
    double a = 0, b = 0;
    for (int k = 0; k < batches; ++k) {
      if ((r * batches + k) % 2 == 0) {
        a += measure(true);
        b += measure(false);
      } else {
        b += measure(false);
        a += measure(true);
      }
    }
    char line[120];
    std::snprintf(line, sizeof line, format, a / batches, b / batches);
    Report(line);
  }
}

// "calls": the per-call comparison and where a run's set-up goes, in one process.
void MeasureCalls(const std::string& scriptFolder);

// Also in "calls": the runaway guard on a tight loop, and the floating-point switch
// around a send, each against the same without it.
void MeasureProtections();

// Also in "calls": a 10,000-line trim one QZ_SetEditLine per line against qz.text and one
// qz.replace, and qz.selection against QZ_GetCursorPos, each pair in turns.
void MeasureQz();

// Also in "calls": qz.choose showing 10,000 entries against a C++ loop that fills the same
// dialog's list box the same way, in turns.
void MeasureChoose();

// Once the thread's queue holds nothing but it, a timer stamps *at with Clock() and cancels
// the visible dialog of that caption (IDCANCEL): by then the dialog has been painted.
void CancelDialogWhenIdle(const char* caption, long long* at);

// "latency": this process's runs take turns between the plug-in's run, a control dialog
// closed the same way and the plug-in's chooser alone, each followed by the same first
// call to the host.
void LatencyRun(const std::uint32_t* const values[6]);

// "prints": 10,000 print lines against the same loop that prints nothing, the host watching
// the debug output as it always does; and wine's own OutputDebugStringA, called past the
// host's watch, on the same lines.
void MeasurePrints();
double WineDebugOutputUs(const char* text, int calls);  // per call, past the host's watch

}  // namespace probe
