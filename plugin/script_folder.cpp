#include "plugin/script_folder.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/system.h"

namespace qz {
namespace {

constexpr std::uint32_t kFirstPathBuffer = 256;
constexpr std::uint32_t kLargestPathBuffer = 1u << 20;  // far beyond any path Windows makes

}  // namespace

std::string ScriptFolder(const std::string& executablePath) {
  std::size_t last = executablePath.find_last_of("\\:");
  std::string hostFolder = last == std::string::npos ? "" : executablePath.substr(0, last + 1);
  return hostFolder + "plugins\\QZLuaScripts\\";
}

std::string ExecutablePath() {
  sys::Instance executable = sys::GetModuleHandle(nullptr);
  for (std::uint32_t size = kFirstPathBuffer;; size *= 2) {
    std::vector<char> buffer(size, 0);
    std::uint32_t length = sys::GetModuleFileName(executable, buffer.data(), size);
    if (length == 0) return std::string();
    // A call that fills the whole buffer may have cut the path: try a larger one.
    if (length < size || size >= kLargestPathBuffer) {
      return std::string(buffer.data(), strnlen(buffer.data(), std::min(length, size)));
    }
  }
}

}  // namespace qz
