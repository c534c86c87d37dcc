// Stock Lua 5.1.5, as its tarball has it, beside the plug-in's patched Lua in one binary,
// so that a loop can be timed or counted in both in turns: a state with the base, string
// and table libraries and one chunk loaded.
#pragma once

namespace bench {

class StockLoop {
 public:
  explicit StockLoop(const char* chunk);
  ~StockLoop();
  StockLoop(const StockLoop&) = delete;
  StockLoop& operator=(const StockLoop&) = delete;
  bool Run();  // false when the loop failed

 private:
  struct State;
  State* const state_;
};

}  // namespace bench
