// Calls into the plug-in with a check that the callee restored the stack pointer.
#pragma once

#include <cstdint>

namespace qzhost {

struct CallResult {
  std::int32_t value;
  std::int32_t stackMoved;  // bytes the stack pointer moved over the call; 0 for a correct stdcall
};

// Pushes count 32-bit arguments from last to first, as stdcall expects, and calls function.
CallResult CallChecked(const void* function, const std::uint32_t* args, int count);

}  // namespace qzhost
