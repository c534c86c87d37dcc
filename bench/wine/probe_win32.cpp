// The probe's own calls to Win32: the clock, the output file, the run number, and its
// import table. The plug-in's code reaches the system only through the seam.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/wine/probe.h"

namespace probe {

void Report(const std::string& line) {
  const char* path = std::getenv("QZLUA_PROBE_OUT");
  if (FILE* out = std::fopen(path ? path : "probe.txt", "a")) {
    std::fprintf(out, "%s\n", line.c_str());
    std::fclose(out);
  }
}

long long Clock() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double Microseconds(long long from, long long to) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return static_cast<double>(to - from) * 1e6 / static_cast<double>(f.QuadPart);
}

namespace {

const char* cancelCaption = nullptr;
long long* cancelledAt = nullptr;

// WM_TIMER comes only when no other message, WM_PAINT included, is waiting.
void CALLBACK CancelDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  *cancelledAt = Clock();
  if (HWND dialog = FindWindowA("#32770", cancelCaption)) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

void CancelDialogWhenIdle(const char* caption, long long* at) {
  cancelCaption = caption;
  cancelledAt = at;
  SetTimer(nullptr, 0, 0, CancelDialog);
}

int NextRunNumber() {
  char text[16] = "0";
  GetEnvironmentVariableA("QZLUA_PROBE_RUN", text, sizeof text);
  int number = atoi(text) + 1;
  SetEnvironmentVariableA("QZLUA_PROBE_RUN", std::to_string(number).c_str());
  return number;
}

double WineDebugOutputUs(const char* text, int calls) {
  FARPROC found = GetProcAddress(GetModuleHandleA("kernel32.dll"), "OutputDebugStringA");
  auto real = reinterpret_cast<void(WINAPI*)(LPCSTR)>(reinterpret_cast<void*>(found));
  long long start = Clock();
  for (int i = 0; i < calls; ++i) real(text);
  return Microseconds(start, Clock()) / calls;
}

// The host's import hooks log every message, which would be most of what a call costs
// here: the real functions go back into this module's import table.
void RestoreImports() {
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&RestoreImports), &self);
  auto* base = reinterpret_cast<BYTE*>(self);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
    HMODULE dll = GetModuleHandleA(reinterpret_cast<const char*>(base + d->Name));
    if (!dll || !d->OriginalFirstThunk) continue;
    auto* name = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
    auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    for (; name->u1.AddressOfData; ++name, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
      auto real = reinterpret_cast<DWORD_PTR>(GetProcAddress(dll, reinterpret_cast<const char*>(byName->Name)));
      if (!real || slot->u1.Function == real) continue;
      DWORD old;
      VirtualProtect(&slot->u1.Function, sizeof(DWORD_PTR), PAGE_READWRITE, &old);
      slot->u1.Function = real;
      VirtualProtect(&slot->u1.Function, sizeof(DWORD_PTR), old, &old);
    }
  }
}

}  // namespace probe
