// The scripts the chooser offers: the eligible file names of one folder, sorted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// File names alone, without the folder. Grows as needed: a folder may hold any
// number of scripts.
using ScriptList = std::vector<std::string>;

// Files are offered; folders, hidden and system entries are not.
bool IsScriptEntry(std::uint32_t attributes, const std::string& name);

// Byte order with bytes read unsigned, a prefix first; no case folding, no locale.
bool ScriptNameLess(const std::string& a, const std::string& b);
void SortScriptList(ScriptList& list);

// Every eligible name of the folder (which ends in a backslash), sorted. A
// missing or unreadable folder gives an empty list.
ScriptList ListScripts(const std::string& folder);

}  // namespace qz
