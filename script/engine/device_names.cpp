#include "script/engine/device_names.h"

namespace qz {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Windows takes the superscripts of the ANSI code page for digits here too.
bool IsPortDigit(char c) {
  return (c >= '0' && c <= '9') || c == '\xB9' || c == '\xB2' || c == '\xB3';
}

// The part of `path` from `at` up to its next separator.
std::string_view PartAt(std::string_view path, std::size_t at) {
  if (at >= path.size()) return std::string_view();
  std::size_t end = at;
  while (end < path.size() && !IsSeparator(path[end])) ++end;
  return path.substr(at, end - at);
}

// A share's pipes and mailslots ("\\server\pipe\x"), from the server's name on.
bool NamesSharedPipe(std::string_view share) {
  std::string_view server = PartAt(share, 0);
  std::string_view name = PartAt(share, server.size() + 1);
  return SameName(name, "pipe") || SameName(name, "mailslot");
}

// A path after "\\?\" or "\??\", which the system takes as it stands: only a drive's folders
// and a share's files are files there; "NUL", "COM10", "pipe\x" or "C:" alone are devices.
bool ObjectPathNamesDevice(std::string_view rest) {
  if (rest.size() >= 3 && rest[1] == ':' && IsSeparator(rest[2])) return false;
  if (rest.size() >= 4 && SameName(rest.substr(0, 3), "unc") && IsSeparator(rest[3]))
    return NamesSharedPipe(rest.substr(4));
  return true;
}

// The path's last part, after any drive.
std::string_view LastPart(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsSeparator(path[i])) start = i + 1;
  }
  return path.substr(start);
}

}  // namespace

bool IsDeviceName(std::string_view part) {
  for (const char* name : {"con", "prn", "aux", "nul", "conin$", "conout$"}) {
    if (SameName(part, name)) return true;
  }
  return part.size() == 4 && (SameName(part.substr(0, 3), "com") || SameName(part.substr(0, 3), "lpt")) &&
         IsPortDigit(part[3]);
}

bool PartNamesDevice(std::string_view part) {
  std::string_view name = part.substr(0, part.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);  // "com1 .txt" is COM1 too
  return IsDeviceName(name);
}

bool PathNamesDevice(std::string_view path) {
  if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[3])) {
    if (IsSeparator(path[1]) && path[2] == '.') return true;  // "\\.\": the devices' own names
    bool objectPath = (IsSeparator(path[1]) && path[2] == '?') || (path[1] == '?' && path[2] == '?');
    if (objectPath) return ObjectPathNamesDevice(path.substr(4));
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]) && NamesSharedPipe(path.substr(2)))
    return true;
  return PartNamesDevice(LastPart(path));
}

}  // namespace qz
