// The probe plug-in for `make bench-wine`: built from the plug-in's own core and its
// Win32 seam, loaded by the stand-in host like QZLua.dll. QZLUA_PROBE picks what a run
// measures; the figures are appended to the file QZLUA_PROBE_OUT names.
#pragma once

#include <cstdint>
#include <string>

namespace probe {

// Writes one line of figures.
void Report(const std::string& line);
double Microseconds(long long from, long long to);  // between two Clock readings
long long Clock();
// This run's number in the host process, counting from 1: the environment outlives
// each unload of the DLL.
int NextRunNumber();
void RestoreImports();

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

}  // namespace probe
