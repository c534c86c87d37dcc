/*
 * Builds the sorted list of a folder's script names. ListScripts walks a system search over the
 * folder's entries, keeps what IsScriptEntry accepts and sorts once at the end, since the order of
 * a search depends on the file system.
 */
#include "plugin/script_list.h"

#include <algorithm>

#include "platform/system.h"

namespace qz {
namespace {

// Closes the search also when the list cannot grow.
struct SearchCloser {
  sys::FindHandle search;
  ~SearchCloser() { sys::FindClose(search); }
};

}  // namespace

bool IsScriptEntry(std::uint32_t attributes, const std::string& name) {
  constexpr std::uint32_t kNotAScript = sys::kAttrDirectory | sys::kAttrHidden | sys::kAttrSystem;
  if (attributes & kNotAScript) return false;
  return name != "." && name != "..";
}

bool ScriptNameLess(const std::string& a, const std::string& b) {
  // A plain char may be signed: byte 0xE9 would then be -23 and come before 'a' (97); read
  // unsigned it is 233 and comes after.
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

void SortScriptList(ScriptList& list) { std::sort(list.begin(), list.end(), ScriptNameLess); }

ScriptList ListScripts(const std::string& folder) {
  ScriptList list;
  std::string pattern = folder + "*";
  sys::FindData found;
  sys::FindHandle search = sys::FindFirstFile(pattern.c_str(), &found);
  if (search == sys::kInvalidFind) return list;  // missing, empty or unreadable folder
  SearchCloser closer{search};
  do {
    if (IsScriptEntry(found.attributes, found.name)) list.push_back(found.name);
  } while (sys::FindNextFile(search, &found));
  SortScriptList(list);
  return list;
}

}  // namespace qz
