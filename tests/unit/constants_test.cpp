#include "script/functions/constants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "tests/unit/lua_fixture.h"

namespace qz {
namespace {

using test::LuaState;

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test must come first: for a shorter text the unsigned subtraction would wrap, and
  // compare would throw.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ConstantChunks, ExactTexts) {
  auto chunks = BuildConstantChunks(ConstantData, kConstantCount);
  // Length, beginning and end together pin a long text without repeating it here. Adding or
  // renaming a constant changes the length, so these numbers have to follow the data.
  struct {
    std::size_t length;
    const char* begin;
    const char* end;
  } expected[] = {
      {748, "_QZP = {UNLOADPLUGIN = 2524, OPENFILE = 2525, SAVECURRENT = 2526,",
       "GETEDITOROPTIONS = 2556, SETEDITOROPTIONS = 2557} "},
      {2377, "_QZC = {WORDUPPERCASE = 100, WORDTRANSPOSE = 101, WORDRIGHTEXTEND = 102,",
       "OVERTYPEON = 240, OVERTYPEOFF = 241, LAST = 242} "},
      {2181, "_QZM = {ISCOLORSYNTAXENABLED = 2644, ISWHITESPACEDISPLAYENABLE = 2834,",
       "SETBORDERSTYLE = 5184, GETBORDERSTYLE = 5194} "},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].begin);
    EXPECT_EQ(chunks[i].size(), expected[i].length);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(chunks[i].rfind(expected[i].begin, 0), 0u);
    EXPECT_TRUE(EndsWith(chunks[i], expected[i].end));
  }
}

TEST(ConstantChunks, OnlyTheThreeExactKindsAreTaken) {
  // The kind is compared as a whole and with case: "p", "PP", "X" and the empty kind are dropped
  // without an error, and the rest keep their order from the list.
  const Constant list[] = {
      {"P", "ONE", "1"}, {"p", "LOWER", "2"}, {"X", "OTHER", "3"}, {"PP", "LONGER", "4"},
      {"C", "TWO", "5"}, {"", "EMPTY", "6"},  {"M", "THREE", "7"}, {"M", "FOUR", "8"},
  };
  auto chunks = BuildConstantChunks(list, std::size(list));
  EXPECT_EQ(chunks[0], "_QZP = {ONE = 1} ");
  EXPECT_EQ(chunks[1], "_QZC = {TWO = 5} ");
  EXPECT_EQ(chunks[2], "_QZM = {THREE = 7, FOUR = 8} ");
}

TEST(ConstantChunks, AKindWithoutEntriesStillGivesATable) {
  const Constant list[] = {{"C", "ONLY", "1"}};
  auto chunks = BuildConstantChunks(list, 1);
  EXPECT_EQ(chunks[0], "_QZP = {} ");
  EXPECT_EQ(chunks[2], "_QZM = {} ");
}

TEST(ConstantData, IsGroupedRisingAndUnique) {
  const std::string kinds = "PCM";
  std::map<std::string, int> perKind;
  std::map<std::string, std::set<std::string>> names;
  std::size_t kindIndex = 0;
  long previous = -1;
  for (const Constant& c : ConstantData) {
    SCOPED_TRACE(c.name);
    // A new kind has to be the next letter of "PCM", so a kind that turns up again later fails.
    // The previous value is reset because numbering starts afresh, as when C begins at 100 after P
    // has reached 2557.
    if (c.kind != std::string(1, kinds[kindIndex])) {
      ++kindIndex;
      previous = -1;
      // Must be fatal, because the next line uses kindIndex to index the string of kinds.
      ASSERT_LT(kindIndex, kinds.size());
      ASSERT_EQ(c.kind, std::string(1, kinds[kindIndex]));
    }
    long value = std::stol(c.value);
    // Strictly rising values also rule out two names for one number within a kind.
    EXPECT_GT(value, previous);
    EXPECT_EQ(std::to_string(value), c.value);  // digits only, no leading zeros
    previous = value;
    ++perKind[c.kind];
    EXPECT_TRUE(names[c.kind].insert(c.name).second) << "duplicate name";
  }
  EXPECT_EQ(perKind["P"], 34);
  EXPECT_EQ(perKind["C"], 119);
  EXPECT_EQ(perKind["M"], 100);

  std::set<std::string> shared;
  for (const std::string& name : names["C"]) {
    // Eight names occur in both C and M with different numbers, such as PASTE with 140 and 4414.
    // Merging those two tables would lose one of each pair.
    if (names["M"].count(name)) shared.insert(name);
    EXPECT_EQ(names["P"].count(name), 0u) << name;
  }
  for (const std::string& name : names["M"]) EXPECT_EQ(names["P"].count(name), 0u) << name;
  EXPECT_EQ(shared, (std::set<std::string>{"CUT", "COPY", "PASTE", "UNDO", "REDO", "SELECTLINE",
                                           "SETFINDTEXT", "SETREPLACETEXT"}));
}

class ConstantTables : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test reads tables that
  // were not installed.
  void SetUp() override { ASSERT_EQ(InstallConstantTables(L), 0); }

  // Number of fields in a table global, and whether all values are numbers.
  int FieldCount(const char* table, bool* allNumbers) {
    lua_getfield(L, LUA_GLOBALSINDEX, table);
    int fields = 0;
    *allNumbers = true;
    lua_pushnil(L);
    // The key is on top of the stack, which puts the table at -2. Types are asked with lua_type
    // because lua_isnumber would also accept a string that looks like a number.
    while (lua_next(L, -2)) {
      *allNumbers = *allNumbers && lua_type(L, -1) == LUA_TNUMBER && lua_type(L, -2) == LUA_TSTRING;
      lua_pop(L, 1);
      ++fields;
    }
    // Removes the table; the last lua_next has already taken the key, so the stack is back where
    // it was.
    lua_pop(L, 1);
    return fields;
  }

  LuaState L;
};

TEST_F(ConstantTables, ValuesAsScriptsSeeThem) {
  struct {
    const char* expression;
    lua_Number value;
  } cases[] = {
      {"_QZC.PASTE", 140},
      {"_QZM.PASTE", 4414},
      {"_QZC.CUT", 197},
      {"_QZM.CUT", 4394},
      {"_QZC.SELECTLINE", 136},
      {"_QZM.SELECTLINE", 3459},
      {"_QZC.SETREPLACETEXT", 180},
      {"_QZM.SETREPLACETEXT", 5074},
      {"_QZC.END", 184},
      {"_QZC.RESERVED3", 227},
      {"_QZC.LAST", 242},
      {"_QZC.HOME", 165},
      {"_QZC.GOTOINDENTATION", 167},
      {"_QZC.NEWLINE", 212},
      {"_QZM.ISWHITESPACEDISPLAYENABLE", 2834},
      {"_QZM.EXECUTECMD", 3724},
      {"_QZM.GETSEL", 3444},
      {"_QZM.GETLINE", 3394},
      {"_QZM.REPLACETEXT", 3364},
      {"_QZM.GETBORDERSTYLE", 5194},
      {"_QZP.VOLECOMPILEPROJECT", 2531},
      {"_QZP.ISVOLEACTIVE", 2532},
      {"_QZP.UNLOADPLUGIN + 1 - _QZP.OPENFILE", 0},  // numbers, not strings
      {"_QZP.SETEDITOROPTIONS", 2557},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(L.Number(c.expression), c.value);
  }
  lua_getfield(L, LUA_GLOBALSINDEX, "_QZM");
  // The field's name ends in ENABLE without a D. Scripts that use the longer spelling get nil, so
  // the short one must be kept.
  lua_getfield(L, -1, "ISWHITESPACEDISPLAYENABLED");
  EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(ConstantTables, HoldExactlyTheListedFields) {
  bool numbers = false;
  EXPECT_EQ(FieldCount("_QZP", &numbers), 34);
  EXPECT_TRUE(numbers);
  EXPECT_EQ(FieldCount("_QZC", &numbers), 119);
  EXPECT_TRUE(numbers);
  EXPECT_EQ(FieldCount("_QZM", &numbers), 100);
  EXPECT_TRUE(numbers);
}

TEST_F(ConstantTables, CommandNumbersSkipTheUnnamedValues) {
  std::set<lua_Number> values;
  lua_getfield(L, LUA_GLOBALSINDEX, "_QZC");
  lua_pushnil(L);
  while (lua_next(L, -2)) {
    values.insert(lua_tonumber(L, -1));
    lua_pop(L, 1);
  }
  // The range holds 143 numbers, and the gaps take 1 + 3 + 1 + 11 + 8 = 24 of them. That leaves
  // 119, the number of fields in _QZC, so no field can lie outside the range or repeat a value.
  for (int v = 100; v <= 242; ++v) {
    bool unnamed = v == 166 || (v >= 181 && v <= 183) || v == 185 || (v >= 213 && v <= 223) ||
                   (v >= 232 && v <= 239);
    EXPECT_EQ(values.count(v), unnamed ? 0u : 1u) << v;
  }
}

}  // namespace
}  // namespace qz
