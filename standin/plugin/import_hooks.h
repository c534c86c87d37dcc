// Watches the plug-in's own calls by patching its import table once it is loaded: every
// message it sends to a host window or posts anywhere, every box it shows, every line it
// writes to the debug output, and the OLE strings it makes and frees. The calls go on to the real functions unchanged.
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace qzhost {

void InstallImportHooks(HMODULE plugin);
void ForgetPlugin();  // after unload: stop naming its handle

// Since the record was cleared: s was made by the plug-in with SysAllocStringByteLen and not
// released since; s was handed to SysFreeString by the plug-in.
bool PluginMadeLiveString(BSTR s);
bool PluginFreedString(BSTR s);
void ClearStringRecord();

}  // namespace qzhost
