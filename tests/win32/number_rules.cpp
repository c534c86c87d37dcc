// The number rules in the DLL's own build, whose conversion is the x87's (or SSE2's, if
// the build asks for it), under the plug-in's floating-point state: the native test's
// table, row by row. Prints each row that differs; exits 1 if any does.
#include <cstdio>

#include "platform/float_state.h"
#include "script/engine/binding.h"
#include "tests/unit/number_cases.h"

int main() {
  sys::PluginFloatScope plugin;
  int differ = 0, rows = 0;
  for (const qz::test::NumberCase& c : qz::test::kNumberCases) {
    ++rows;
    std::int32_t saturated = qz::NumberToInteger(c.value);
    std::int32_t wrapped = qz::NumberToWrappedInteger(c.value);
    if (saturated == c.saturated && wrapped == c.wrapped) continue;
    ++differ;
    std::printf("value %.17g: %ld and %ld, not %ld and %ld\n", c.value, static_cast<long>(saturated),
                static_cast<long>(wrapped), static_cast<long>(c.saturated), static_cast<long>(c.wrapped));
  }
  std::printf("%d of %d rows as the table says\n", rows - differ, rows);
  return differ ? 1 : 0;
}
