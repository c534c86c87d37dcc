#include "platform/float_state.h"

namespace sys {
namespace {

// The state the host had when it last called us or when its last call returned.
FloatState host = kPluginFloatState;

}  // namespace

// Plain instructions rather than the runtime's _control87, whose word is not the x87's own;
// the non-waiting forms, so that a pending exception cannot fault here.
FloatState CurrentFloatState() {
  FloatState s{};
  asm volatile("fnstcw %0" : "=m"(s.x87));
  asm volatile("stmxcsr %0" : "=m"(s.mxcsr));
  return s;
}

void LoadFloatState(FloatState state) {
  asm volatile("fnclex");
  asm volatile("fldcw %0" : : "m"(state.x87));
  asm volatile("ldmxcsr %0" : : "m"(state.mxcsr));  // its status flags are the state's own
}

std::uint16_t PendingX87Exceptions() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status));
  return status & 0x3F;
}

PluginFloatScope::PluginFloatScope() : outerHost_(host) {
  host = CurrentFloatState();
  LoadFloatState(kPluginFloatState);
}

PluginFloatScope::~PluginFloatScope() {
  LoadFloatState(host);
  host = outerHost_;
}

HostFloatScope::HostFloatScope() { LoadFloatState(host); }

HostFloatScope::~HostFloatScope() {
  host = CurrentFloatState();
  LoadFloatState(kPluginFloatState);
}

}  // namespace sys
