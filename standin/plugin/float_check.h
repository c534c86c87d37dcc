// --fp-state X87,MXCSR: the host keeps a floating-point state of its own, as some hosts do, and
// calls the plug-in under it. Each entry point must hand it back exactly, with no x87
// exception flag pending, and each message the plug-in sends and each box it shows must reach
// the host under it too. A difference is a host failure. Between the calls, the host's own
// code runs under the state it started with.
#pragma once

#include <string>

#include "platform/float_state.h"

namespace qzhost {

bool ParseFloatState(const std::string& text, sys::FloatState* state);  // "0x1332,0x7900"
void UseHostFloatState(sys::FloatState state);

// Around a call into the plug-in: loads the host's state, checks it afterwards and logs
// "float after ENTRY ok x87=... mxcsr=..." or a failure.
class PluginCallFloatCheck {
 public:
  explicit PluginCallFloatCheck(const char* entry);
  ~PluginCallFloatCheck();
  PluginCallFloatCheck(const PluginCallFloatCheck&) = delete;
  PluginCallFloatCheck& operator=(const PluginCallFloatCheck&) = delete;

 private:
  const char* entry_;
  sys::FloatState outside_;
};

// From the import hooks: the plug-in's call has reached the host.
void CheckFloatStateInHost(const char* call);

}  // namespace qzhost
