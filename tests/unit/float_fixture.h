// A host's floating-point state for a test.
#pragma once

#include <cstdint>

#include "platform/float_state.h"

namespace qz::test {

// x87: invalid, zero-divide and overflow unmasked, extended precision, truncating;
// SSE: the same three unmasked, truncating, with the host's own inexact flag set.
constexpr sys::FloatState kUnmaskedTruncating{0x1F72, 0x7920};  // bit 6 of the word reads as 1

// Loads a state for the test's length and puts the one before back.
class FloatStateForTest {
 public:
  explicit FloatStateForTest(sys::FloatState state) : before_(sys::CurrentFloatState()) {
    sys::LoadFloatState(state);
  }
  ~FloatStateForTest() { sys::LoadFloatState(before_); }
  FloatStateForTest(const FloatStateForTest&) = delete;
  FloatStateForTest& operator=(const FloatStateForTest&) = delete;

 private:
  sys::FloatState before_;
};

}  // namespace qz::test
