// The number rules' values, one row each: the native test walks them, and so does a
// program of the DLL's own build under wine, where the conversion is the x87's.
#pragma once

#include <cstdint>
#include <limits>

namespace qz::test {

struct NumberCase {
  double value;
  std::int32_t saturated;  // ArgInteger
  std::int32_t wrapped;    // QZ_GetEditLine's line
};

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr NumberCase kNumberCases[] = {
    {0, 0, 0},
    {0.5, 0, 0},
    {-0.5, 0, 0},
    {0.49999999999999994, 0, 0},  // the largest double below 0.5: adding 0.5 would round it up
    {1.5, 2, 2},
    {2.5, 2, 2},
    {3.5, 4, 4},
    {-1.5, -2, -2},
    {-2.5, -2, -2},
    {2.4999, 2, 2},
    {-1, -1, -1},
    {2147483647, 2147483647, 2147483647},
    {2147483647.4, 2147483647, 2147483647},
    {2147483647.5, INT32_MIN, INT32_MIN},  // rounds to 2^31
    {2147483648.0, INT32_MIN, INT32_MIN},
    {-2147483648.0, INT32_MIN, INT32_MIN},
    {-2147483648.5, INT32_MIN, INT32_MIN},  // rounds to the even -2^31, still in range
    {-2147483649.0, INT32_MIN, 2147483647},
    {4294967295.0, INT32_MIN, -1},
    {4294967296.0, INT32_MIN, 0},
    {4294967298.5, INT32_MIN, 2},
    {-4294967297.0, INT32_MIN, -1},
    {9223372036854775808.0, INT32_MIN, 0},      // 2^63: outside the 64-bit range
    {9223372036854774784.0, INT32_MIN, -1024},  // the largest double below it
    {-9.2233720368547758e18, INT32_MIN, 0},  // -2^63: inside, low bits 0
    {1e300, INT32_MIN, 0},
    {kNan, INT32_MIN, 0},
    {kInf, INT32_MIN, 0},
    {-kInf, INT32_MIN, 0},
};

}  // namespace qz::test
