// A dialog template's items against the rows a test writes for them, field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fake/fake_host.h"

namespace qz::test {

struct ItemRow {
  std::uint16_t id;
  std::uint16_t classAtom;
  const char* text;
  std::int16_t x, y, width, height;
  std::uint32_t style, extendedStyle;
};

// In creation order, each DWORD-aligned and with no creation data.
inline void ExpectItems(const fake::ParsedTemplate& t, const std::vector<ItemRow>& rows) {
  ASSERT_EQ(t.items.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    const fake::TemplateItem& item = t.items[i];
    const ItemRow& row = rows[i];
    EXPECT_EQ(item.offset % 4, 0u);
    EXPECT_EQ(item.id, row.id);
    EXPECT_EQ(item.classAtom, row.classAtom);
    EXPECT_EQ(item.text, row.text);
    EXPECT_EQ(item.x, row.x);
    EXPECT_EQ(item.y, row.y);
    EXPECT_EQ(item.width, row.width);
    EXPECT_EQ(item.height, row.height);
    EXPECT_EQ(item.style, row.style);
    EXPECT_EQ(item.extendedStyle, row.extendedStyle);
    EXPECT_EQ(item.creationDataSize, 0);
  }
}

}  // namespace qz::test
