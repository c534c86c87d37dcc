// Names that Windows opens as devices, not files: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0
// to COM9 and LPT0 to LPT9 (and COM and LPT with a superscript 1, 2 or 3), with any extension
// or stream and in any folder; and paths into the system's object names ("\\.\COM1",
// "\\?\NUL", "\\?\pipe\x") or a share's pipes ("\\server\pipe\x"). Opening or reading one
// may wait for ever (a serial port, a pipe), out of the runaway guard's reach inside one C call.
#pragma once

#include <string_view>

namespace qz {

// One part of a name as Windows reads it: "com1" of "com1", not of "com1.lua" (see below).
bool IsDeviceName(std::string_view part);
// A part of a path as Windows reads it: cut at its first '.' or ':', without the spaces
// before the cut, it is a device name ("com1.lua", "nul:x", "com1 .txt").
bool PartNamesDevice(std::string_view part);
// Windows' own rule: the last part of the path, cut at its first '.' or ':' and without the
// spaces before the cut, is a device name; or the path lies in the object names, but for a
// drive's or a share's files there ("\\?\C:\...", "\\?\UNC\server\share\..."), which are
// taken as they stand; or it names a share's pipes or mailslots.
bool PathNamesDevice(std::string_view path);

}  // namespace qz
