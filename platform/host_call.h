// A call that may run the host's code, as the runaway guard times it: the seam marks
// each one (both sides of it), and a watch, while one is set, hears when it begins and ends.
// Nothing is read or called while none is set.
#pragma once

namespace sys {

using HostCallWatch = void (*)(bool begins);
inline HostCallWatch hostCallWatch = nullptr;

class HostCall {
 public:
  HostCall() {
    if (hostCallWatch) hostCallWatch(true);
  }
  ~HostCall() {
    if (hostCallWatch) hostCallWatch(false);
  }
  HostCall(const HostCall&) = delete;
  HostCall& operator=(const HostCall&) = delete;
};

}  // namespace sys
