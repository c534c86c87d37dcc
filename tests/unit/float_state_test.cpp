#include "platform/float_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/unit/float_fixture.h"

namespace sys {

void PrintTo(const FloatState& s, std::ostream* out) {
  *out << std::hex << "x87 0x" << s.x87 << " mxcsr 0x" << s.mxcsr;
}

namespace {

using qz::test::FloatStateForTest;
using qz::test::kUnmaskedTruncating;


// Arithmetic that faults under an unmasked state, on both units; the x87's
// extended type is the only one that reaches the x87 in a 64-bit build.
void RaiseEveryFlag() {
  volatile double zero = 0, big = 1e308;
  volatile double d = 1 / zero + zero / zero + big * 10;
  volatile long double wideZero = 0;
  volatile long double w = 1 / wideZero + wideZero / wideZero;
  (void)d;
  (void)w;
}

TEST(PluginFloatScope, ComputesUnderTheDefaultStateAndGivesTheHostItsOwnBack) {
  FloatStateForTest host(kUnmaskedTruncating);
  {
    PluginFloatScope plugin;
    EXPECT_EQ(CurrentFloatState(), kPluginFloatState);
    RaiseEveryFlag();
    EXPECT_EQ(std::nearbyint(2.5), 2);
    EXPECT_EQ(std::nearbyint(3.5), 4);
    EXPECT_EQ(std::nearbyint(-2.5), -2);
    EXPECT_NE(PendingX87Exceptions(), 0);
  }
  EXPECT_EQ(CurrentFloatState(), kUnmaskedTruncating);  // its inexact flag too, none of ours
  EXPECT_EQ(PendingX87Exceptions(), 0) << "a flag would fault at the host's next x87 instruction";
}

TEST(HostFloatScope, TheHostRunsUnderItsStateAndKeepsWhatItChanges) {
  const FloatState changed{0x037F, 0x1F80 | 0x6000};
  FloatStateForTest host(kUnmaskedTruncating);
  {
    PluginFloatScope plugin;
    RaiseEveryFlag();
    {
      HostFloatScope inHost;
      EXPECT_EQ(CurrentFloatState(), kUnmaskedTruncating);
      EXPECT_EQ(PendingX87Exceptions(), 0);
      LoadFloatState(changed);
    }
    EXPECT_EQ(CurrentFloatState(), kPluginFloatState);
  }
  EXPECT_EQ(CurrentFloatState(), changed);
}

// The host calls us back while we are inside a call to it (a dialog procedure).
TEST(FloatScopes, NestAsTheCallsDo) {
  FloatStateForTest host(kUnmaskedTruncating);
  {
    PluginFloatScope run;
    {
      HostFloatScope dialogLoop;
      {
        PluginFloatScope dialogProcedure;
        EXPECT_EQ(CurrentFloatState(), kPluginFloatState);
        {
          HostFloatScope message;
          EXPECT_EQ(CurrentFloatState(), kUnmaskedTruncating);
        }
        EXPECT_EQ(CurrentFloatState(), kPluginFloatState);
      }
      EXPECT_EQ(CurrentFloatState(), kUnmaskedTruncating);
    }
    EXPECT_EQ(CurrentFloatState(), kPluginFloatState);
  }
  EXPECT_EQ(CurrentFloatState(), kUnmaskedTruncating);
}

}  // namespace
}  // namespace sys
