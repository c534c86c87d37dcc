// Redirects a module's calls of a system function by rewriting its import table: every slot
// that holds the function's address gets the replacement's instead.
#pragma once

#include <windows.h>

namespace qzhost {

void RedirectImport(HMODULE module, const void* function, const void* replacement);

// Looks dll!name up (the host links that DLL too), keeps it in *real for the replacement to
// call on, and redirects the module's calls of it to hook.
template <typename Fn>
void HookImport(HMODULE module, const char* dll, const char* name, Fn hook, Fn* real) {
  FARPROC function = GetProcAddress(GetModuleHandleA(dll), name);
  *real = reinterpret_cast<Fn>(reinterpret_cast<void*>(function));
  if (*real) RedirectImport(module, reinterpret_cast<const void*>(*real), reinterpret_cast<const void*>(hook));
}

}  // namespace qzhost
