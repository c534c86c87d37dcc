// The range record that GETSEL fills and REPLACETEXT reads.
#pragma once

#include <cstdint>

namespace qz {

struct EditRange {
  std::int32_t startLine = 0;
  std::int32_t startColumn = 0;
  std::int32_t endLine = 0;
  std::int32_t endColumn = 0;
  std::int32_t reserved = 0;
};
static_assert(sizeof(EditRange) == 20, "the host reads five 32-bit fields");

}  // namespace qz
