#include "script/engine/device_names.h"

namespace qz {

bool IsDeviceName(std::string part) {
  for (char& c : part) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (part == "con" || part == "prn" || part == "aux" || part == "nul") return true;
  return part.size() == 4 && (part.compare(0, 3, "com") == 0 || part.compare(0, 3, "lpt") == 0) &&
         part[3] >= '0' && part[3] <= '9';
}

bool PathNamesDevice(const std::string& path) {
  if (path.size() >= 4 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/') &&
      path[2] == '.' && (path[3] == '\\' || path[3] == '/'))
    return true;
  std::size_t start = path.find_last_of("\\/:");
  start = start == std::string::npos ? 0 : start + 1;
  std::string last = path.substr(start, path.find('.', start) - start);
  while (!last.empty() && last.back() == ' ') last.pop_back();  // "com1 .txt" is COM1 too
  return IsDeviceName(last);
}

}  // namespace qz
