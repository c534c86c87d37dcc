// What the clipboard tests share: a text's bytes as the fake's blocks hold them, and the
// check that an operation left the clipboard and the memory as it should.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fake/fake_host.h"

namespace qz::test {

inline std::vector<char> Bytes(const std::string& text) { return std::vector<char>(text.begin(), text.end()); }

// The clipboard is left closed, no block is left locked, and none is left that nobody owns.
inline void ExpectTidy(const fake::Host& host) {
  EXPECT_FALSE(host.clipboard.open);
  EXPECT_EQ(host.LiveBlocksNotOnClipboard(), 0);
  for (const auto& [handle, block] : host.memory) EXPECT_EQ(block.locks, 0) << "block " << handle;
}

}  // namespace qz::test
