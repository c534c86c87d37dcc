// The floor of a run's fixed cost: what any plug-in of this kind must do to run a
// script, in bare Lua calls.
#pragma once

#include <array>
#include <string>

namespace bench {

class FloorRun {
 public:
  FloorRun();  // builds the three constant chunks once, as a floor may
  // A state, the three chunks, the nine functions, the file run, close; false on an error.
  bool Run(const std::string& path) const;

 private:
  std::array<std::string, 3> chunks_;
};

}  // namespace bench
