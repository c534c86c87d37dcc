#include "standin/plugin/float_check.h"

#include <cstdlib>

#include "standin/base/host_process.h"
#include "standin/base/log.h"

namespace qzhost {
namespace {

bool checking = false;
sys::FloatState host;  // as the processor reads it back once loaded

std::string Describe(sys::FloatState s) { return "x87=" + Hex(s.x87) + " mxcsr=" + Hex(s.mxcsr); }

// The difference from the host's state, or "" when there is none.
std::string Difference() {
  sys::FloatState now = sys::CurrentFloatState();
  unsigned pending = sys::PendingX87Exceptions();
  if (now == host && !pending) return "";
  return Describe(now) + " pending=" + Hex(pending) + ", not " + Describe(host);
}

bool ParseHex(const std::string& text, unsigned long limit, unsigned long* value) {
  char* end = nullptr;
  *value = std::strtoul(text.c_str(), &end, 16);
  return !text.empty() && !*end && *value <= limit;
}

}  // namespace

bool ParseFloatState(const std::string& text, sys::FloatState* state) {
  std::size_t comma = text.find(',');
  unsigned long x87, mxcsr;
  if (comma == std::string::npos || !ParseHex(text.substr(0, comma), 0xFFFF, &x87) ||
      !ParseHex(text.substr(comma + 1), 0xFFFF, &mxcsr))  // MXCSR's upper half is reserved
    return false;
  *state = sys::FloatState{static_cast<std::uint16_t>(x87), static_cast<std::uint32_t>(mxcsr)};
  return true;
}

void UseHostFloatState(sys::FloatState state) {
  sys::FloatState outside = sys::CurrentFloatState();
  sys::LoadFloatState(state);
  host = sys::CurrentFloatState();  // reserved bits read as the processor has them
  sys::LoadFloatState(outside);
  checking = true;
}

PluginCallFloatCheck::PluginCallFloatCheck(const char* entry)
    : entry_(entry), outside_(sys::CurrentFloatState()) {
  if (checking) sys::LoadFloatState(host);
}

PluginCallFloatCheck::~PluginCallFloatCheck() {
  if (!checking) return;
  std::string difference = Difference();
  sys::LoadFloatState(outside_);  // clears a pending flag before it can fault in the log
  if (difference.empty()) Log(std::string("float after ") + entry_ + " ok " + Describe(host));
  else Fail(kStatusFloatState, std::string("float after ") + entry_ + ": " + difference);
}

void CheckFloatStateInHost(const char* call) {
  if (!checking) return;
  std::string difference = Difference();
  if (difference.empty()) return;
  sys::LoadFloatState(host);
  Fail(kStatusFloatState, std::string("float in ") + call + ": " + difference);
}

}  // namespace qzhost
