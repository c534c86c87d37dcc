// The x87 control word and the SSE MXCSR. The plug-in and Lua compute under
// kPluginFloatState, whatever the host keeps: a host with unmasked exceptions
// would fault on a script's 0/0, and another rounding mode or precision would
// change how numbers round to integers.
//
// Control passes between the two only at the exports (PluginFloatScope) and at
// the seam's calls into the host (HostFloatScope), both on the host's thread.
#pragma once

#include <cstdint>

namespace sys {

struct FloatState {
  std::uint16_t x87;    // control word
  std::uint32_t mxcsr;  // control and status
  bool operator==(const FloatState& o) const { return x87 == o.x87 && mxcsr == o.mxcsr; }
};

// Every exception masked, round to nearest, double precision.
constexpr FloatState kPluginFloatState{0x027F, 0x1F80};

FloatState CurrentFloatState();
// Clears the pending x87 exception flags before the control word is loaded, so
// that none of them faults under an unmasked word.
void LoadFloatState(FloatState state);
std::uint16_t PendingX87Exceptions();  // the status word's six exception flags

// A call from the host: the plug-in's state for its length, the host's back after.
class PluginFloatScope {
 public:
  PluginFloatScope();
  ~PluginFloatScope();
  PluginFloatScope(const PluginFloatScope&) = delete;
  PluginFloatScope& operator=(const PluginFloatScope&) = delete;

 private:
  FloatState outerHost_;  // a host state kept by an enclosing scope
};

// A call into the host, inside a PluginFloatScope: the host's state for its
// length; what the host left then is its state from there on.
class HostFloatScope {
 public:
  HostFloatScope();
  ~HostFloatScope();
  HostFloatScope(const HostFloatScope&) = delete;
  HostFloatScope& operator=(const HostFloatScope&) = delete;
};

}  // namespace sys
