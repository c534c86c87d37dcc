// Where the scripts live: a folder beside the host's executable.
#pragma once

#include <string>

namespace qz {

// The folder part of a path, up to and including its last backslash or colon,
// followed by "plugins\QZLuaScripts\". A bare name gives the relative folder.
std::string ScriptFolder(const std::string& executablePath);

// The path of the process's executable (not of this library), read in full
// however long it is; empty when it cannot be read.
std::string ExecutablePath();

}  // namespace qz
