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

std::uint16_t PendingX87Exceptions() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status));
  return status & 0x3F;
}

namespace {

// Loading either word is slow, and slower still where it unmasks exceptions, while
// reading them is cheap: so only what differs is loaded.
void LoadControl(FloatState state) {
  FloatState now = CurrentFloatState();
  if (now.x87 != state.x87) asm volatile("fldcw %0" : : "m"(state.x87));
  if (now.mxcsr != state.mxcsr) asm volatile("ldmxcsr %0" : : "m"(state.mxcsr));  // its flags too
}

// Ours masks every exception, so a pending flag cannot fault under it; it is
// cleared on the way back to the host.
void LoadPluginState() { LoadControl(kPluginFloatState); }

}  // namespace

// fnclex is slow too: it runs only with a flag pending.
void LoadFloatState(FloatState state) {
  if (PendingX87Exceptions()) asm volatile("fnclex");
  LoadControl(state);
}

PluginFloatScope::PluginFloatScope() : outerHost_(host) {
  host = CurrentFloatState();
  LoadPluginState();
}

PluginFloatScope::~PluginFloatScope() {
  LoadFloatState(host);
  host = outerHost_;
}

HostFloatScope::HostFloatScope() { LoadFloatState(host); }

HostFloatScope::~HostFloatScope() {
  host = CurrentFloatState();
  LoadPluginState();
}

}  // namespace sys
