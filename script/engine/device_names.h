// Names that Windows opens as devices, not files: CON, PRN, AUX, NUL, COM1 to COM9 and
// LPT1 to LPT9, with any extension and in any folder. Opening or reading one may wait
// for ever (a serial port), out of the runaway guard's reach inside one C call.
#pragma once

#include <string>

namespace qz {

// One part of a name, its extension left out ("com1" of "com1.lua").
bool IsDeviceName(std::string part);
// A path whose last part is a device name, or one in the device namespace ("\\.\COM1").
bool PathNamesDevice(const std::string& path);

}  // namespace qz
