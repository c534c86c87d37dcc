#include "standin/plugin/import_table.h"

namespace qzhost {

void RedirectImport(HMODULE module, const void* function, const void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(module);
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!dir.VirtualAddress) return;
  for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name;
       ++d) {
    for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
         slot->u1.Function; ++slot) {
      if (slot->u1.Function != reinterpret_cast<DWORD_PTR>(function)) continue;
      DWORD old;
      VirtualProtect(&slot->u1.Function, sizeof(DWORD_PTR), PAGE_READWRITE, &old);
      slot->u1.Function = reinterpret_cast<DWORD_PTR>(replacement);
      VirtualProtect(&slot->u1.Function, sizeof(DWORD_PTR), old, &old);
    }
  }
}

}  // namespace qzhost
