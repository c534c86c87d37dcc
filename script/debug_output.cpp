#include "script/debug_output.h"

#include "platform/system.h"

namespace qz {

void WriteDebugLine(const std::string& text) {
  std::string line = "QZLua: " + text + "\n";  // viewers that join texts still break here
  sys::OutputDebugString(line.c_str());
}

}  // namespace qz
