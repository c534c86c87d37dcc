/*
 * Checks how the contents of a script folder become a sorted list of names, from the single entry
 * up to the whole search. The first tests give the filter, the comparison and the sort their cases
 * directly. The later ones fill folders of the fake host and call ListScripts, whose result must
 * be both filtered and in order. Each of these makes its own HostGuard before it adds files.
 */
#include "plugin/script_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/system.h"
#include "tests/fake/fake_host.h"

namespace qz {
namespace {

struct EntryCase {
  std::uint32_t attributes;
  const char* name;
  bool offered;
};

// One excluding bit is enough, whatever else is set: hidden with archive is refused, while
// read-only with archive is offered. The dot names are compared whole, so "..." and names that
// merely begin with a dot stay in.
TEST(IsScriptEntry, OffersPlainFilesOnly) {
  const EntryCase cases[] = {
      {0, "plain.lua", true},
      {sys::kAttrArchive, "archive.lua", true},
      {sys::kAttrReadOnly, "readonly.lua", true},
      {sys::kAttrReadOnly | sys::kAttrArchive, "both.lua", true},
      {0x80, "normal.lua", true},  // FILE_ATTRIBUTE_NORMAL
      {sys::kAttrDirectory, "tools", false},
      {sys::kAttrHidden, "h.lua", false},
      {sys::kAttrSystem, "s.lua", false},
      {sys::kAttrHidden | sys::kAttrArchive, "ha.lua", false},
      {sys::kAttrDirectory, ".", false},
      {sys::kAttrDirectory, "..", false},
      {0, ".", false},   // the names alone are enough
      {0, "..", false},
      {0, "...", true},
      {0, ".hidden-on-unix.lua", true},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " attributes " + std::to_string(c.attributes));
    EXPECT_EQ(IsScriptEntry(c.attributes, c.name), c.offered);
  }
}

struct OrderCase {
  std::string first, second;  // first sorts strictly before second
};

// Bytes compare as unsigned values. As a signed char, 0x80 would be -128 and sort before 'z'
// (122), which the case with "z.lua" rules out.
TEST(ScriptNameLess, UnsignedByteOrderWithPrefixFirst) {
  const OrderCase cases[] = {
      {"A.lua", "a.lua"},
      {"Zeta.lua", "alpha.lua"},
      {"readme", "readme.txt"},
      {"ab.lua", "abc.lua"},     // '.' (46) below 'c' (99)
      {"9.lua", "A.lua"},        // digits before letters
      {"z.lua", "\x80.lua"},     // bytes from 128 after all of ASCII
      {"~.lua", "\xE9t\xE9.lua"},
      {"\x80", "\xFF"},
      {"", "a"},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.first + " < " + c.second);
    // Both directions are checked because std::sort and its like need a strict order: two names
    // may not each be less than the other, nor a name less than itself.
    EXPECT_TRUE(ScriptNameLess(c.first, c.second));
    EXPECT_FALSE(ScriptNameLess(c.second, c.first));
  }
  EXPECT_FALSE(ScriptNameLess("same.lua", "same.lua"));
}

TEST(SortScriptList, SortsAWholeListByBytes) {
  // Digits are plain bytes here, so "10.lua" comes before "2.lua": '1' is 49 and '2' is 50.
  ScriptList list = {"b.lua", "\xC4rger.lua", "abc.lua", "a.lua", "readme.txt", "A.lua",
                     "ab.lua", "readme", "Zeta.lua", "10.lua", "2.lua"};
  SortScriptList(list);
  EXPECT_EQ(list, (ScriptList{"10.lua", "2.lua", "A.lua", "Zeta.lua", "a.lua", "ab.lua", "abc.lua",
                              "b.lua", "readme", "readme.txt", "\xC4rger.lua"}));
}

// --- the search ----------------------------------------------------------

const std::string kFolder = "C:\\Tools\\Editor\\plugins\\QZLuaScripts\\";

TEST(ListScripts, ListsTheEligibleFilesSorted) {
  fake::HostGuard host;
  host->AddFile(kFolder, ".", sys::kAttrDirectory);
  host->AddFile(kFolder, "..", sys::kAttrDirectory);
  host->AddFile(kFolder, "b.lua");
  host->AddFile(kFolder, "A.lua");
  host->AddFile(kFolder, "tools", sys::kAttrDirectory);
  host->AddFile(kFolder, "a.lua", sys::kAttrReadOnly);
  host->AddFile(kFolder, "h.lua", sys::kAttrHidden | sys::kAttrArchive);
  host->AddFile(kFolder, "notes.txt");
  host->AddFile(kFolder, "boot.lua", sys::kAttrSystem);

  EXPECT_EQ(ListScripts(kFolder), (ScriptList{"A.lua", "a.lua", "b.lua", "notes.txt"}));
  // The pattern is the folder with "*" put straight after it, so the folder passed in must already
  // end in a backslash.
  EXPECT_EQ(host->patterns, std::vector<std::string>{kFolder + "*"});
  EXPECT_TRUE(host->openSearches.empty());
}

TEST(ListScripts, AMissingEmptyOrIneligibleFolderGivesNothing) {
  fake::HostGuard host;
  // The index operator alone creates the entry, which makes this folder differ from the missing
  // one below.
  host->folders[kFolder];  // exists, empty
  host->AddFile("C:\\only-folders\\", "sub", sys::kAttrDirectory);
  host->AddFile("C:\\only-folders\\", "h.lua", sys::kAttrHidden);
  for (const std::string& folder : {kFolder, std::string("C:\\missing\\"), std::string("C:\\only-folders\\")}) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(ListScripts(folder).empty());
  }
  EXPECT_TRUE(host->openSearches.empty());
}

TEST(ListScripts, KeepsEveryNamePastFifty) {
  fake::HostGuard host;
  ScriptList expected;
  // Sixty names go in from s59 down to s00, so neither a limit of fifty nor the order of arrival
  // can pass unnoticed.
  for (int i = 59; i >= 0; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "s%02d.lua", i);
    host->AddFile(kFolder, name);
    expected.push_back(name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ListScripts(kFolder), expected);
}

}  // namespace
}  // namespace qz
