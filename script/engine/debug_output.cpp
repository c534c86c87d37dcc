#include "script/engine/debug_output.h"

#include <string>

#include "platform/system.h"

namespace qz {
namespace {

constexpr char kPrefix[] = "QZLua: ";

}  // namespace

void WriteDebugLine(std::string_view text) {
  constexpr std::size_t room = kDebugLineLimit - (sizeof kPrefix - 1) - 1;  // and the "\n"
  std::string line = kPrefix;
  if (text.size() <= room) {
    line += text;
  } else {
    line += text.substr(0, room - (sizeof kCutMark - 1));
    line += kCutMark;
  }
  line += '\n';  // viewers that join texts still break here
  sys::OutputDebugString(line.c_str());
}

}  // namespace qz
