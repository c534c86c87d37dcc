/*
 * Tests the os library of scripts: the conversions a date format may hold, dates turned into
 * tables and back, getenv, and how os.exit ends a run. Apart from the direct check of
 * IsDateConversion, a test writes a script, runs it whole against the fake host and reads what it
 * left behind. An assert that fails inside the script shows an error box, so an empty text from
 * RunScript means that the script's own checks held. What shows no box, such as a failing exit
 * code or printed text, is read from the debug lines, which the next RunScript clears.
 */
#include "script/libraries/os_library.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/unit/library_run.h"

namespace qz {
namespace {

class OsLibraryTest : public ::testing::Test, public test::LibraryRun {};

// The names are sorted because pairs gives no fixed order, and the list is also assert's message,
// so a failure's box shows what was found. Lua's own execute, remove, rename, setlocale and
// tmpname must be absent.
TEST_F(OsLibraryTest, OpensOnlyTheTimeFunctionsAndExit) {
  EXPECT_EQ(RunScript(R"(#!qzlua base table os
    local names = {}
    for name in pairs(os) do names[#names + 1] = name end
    table.sort(names)
    assert(table.concat(names, " ") == "clock date difftime exit getenv time", table.concat(names, " "))
  )"), "");
}

// Every conversion that the check lets through is one of C89's, which every C runtime knows.
TEST(DateConversion, OnlyC89s) {
  for (char c : std::string("aAbBcdHIjmMpSUwWxXyYZ%")) EXPECT_TRUE(IsDateConversion(c)) << c;
  // The length is given because the text holds a zero byte, where a plain C string would end
  // before the Q. Zero must be refused as well: a strchr over the allowed letters would find it as
  // their terminator.
  for (char c : std::string("CDeEFgGhnOPrRsTuVz#0123456789-_+ \0Q", 36)) EXPECT_FALSE(IsDateConversion(c)) << c;
}

TEST_F(OsLibraryTest, DateFormatsWithCheckedConversions) {
  const std::string prefix = "Lua runtime error!\n\nmain.lua:2: bad argument #1 to 'date' (invalid conversion specifier '";
  // A leading ! asks for UTC, so these results hold in any time zone: 365 days and 3661 seconds
  // after the epoch is 1971-01-01 01:01:01, and day 0 was a Thursday, %w 4. A refused conversion
  // is told as the % and the one character after it, so %Ec gives %E, and a % that ends the format
  // stands alone.
  struct {
    const char* call;
    std::string box;  // "" when the call gives the text after ==
  } cases[] = {
      {"os.date('!%Y-%m-%d %H:%M:%S', 86400 * 365 + 3661) == '1971-01-01 01:01:01'", ""},
      {"os.date('!%j %w %y %% %p', 0) == '001 4 70 % AM'", ""},
      {"os.date('!plain', 0) == 'plain'", ""},
      {"os.date('!', 0) == ''", ""},
      {"type(os.date()) == 'string' and type(os.date('%c')) == 'string'", ""},
      {"os.date('!%Q', 0)", prefix + "%Q')"},
      {"os.date('%Ec')", prefix + "%E')"},
      {"os.date('%#c')", prefix + "%#')"},
      {"os.date('%5d')", prefix + "%5')"},
      {"os.date('%z')", prefix + "%z')"},
      {"os.date('100%')", prefix + "%')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(RunScript(std::string("#!qzlua base os\nassert(") + c.call + ")"), c.box);
  }
}

TEST_F(OsLibraryTest, DatesAsTablesAndBack) {
  // 31 days and 7322 seconds are 1 February 1970, 02:02:02, a Sunday and day 32 of the year. A
  // table without an hour means noon, so hour 13 lies 3600 seconds later. 32535215999 is the last
  // second of the year 3000 in UTC; one more gives nil.
  EXPECT_EQ(RunScript(R"(#!qzlua base os
    local d = os.date("!*t", 86400 * 31 + 7322)
    assert(d.year == 1970 and d.month == 2 and d.day == 1 and d.hour == 2 and d.min == 2 and d.sec == 2)
    assert(d.wday == 1 and d.yday == 32 and d.isdst == false)
    local t = os.time{year = 2000, month = 1, day = 1}
    local back = os.date("*t", t)
    assert(back.year == 2000 and back.month == 1 and back.day == 1 and back.hour == 12)
    assert(os.time{year = 2000, month = 1, day = 1, hour = 13} - t == 3600)
    assert(type(os.time()) == "number" and os.difftime(7, 2) == 5 and os.difftime(7) == 7)
    assert(os.clock() >= 0)
    -- times no C runtime gives a date for
    assert(os.date("%Y", -1) == nil and os.date("*t", 1e300) == nil and os.date("%Y", 0 / 0) == nil)
    assert(os.date("!%Y", 32535215999) == "3000" and os.date("%Y", 32535216000) == nil)
    -- past January 2038, where a 32-bit time_t ends, to 3000
    assert(os.date("!%Y-%m-%d %H:%M:%S", 2^31) == "2038-01-19 03:14:08")
    local later = os.time{year = 2038, month = 2, day = 1}
    assert(later > 2^31 and os.date("*t", later).year == 2038)
    assert(os.date("%Y-%m-%d %H", os.time{year = 3000, month = 12, day = 31, hour = 0}) == "3000-12-31 00")
    assert(os.time{year = 3001, month = 6, day = 1} == nil and os.time{year = 1969, month = 6, day = 1} == nil)
  )"), "");
  // 1e300 and -1e10 do not fit an int, so the field is refused by name instead of being converted.
  struct {
    const char* call;
    const char* message;
  } errors[] = {
      {"os.time{year = 2000, month = 1}", "field 'day' missing in date table"},
      {"os.time{year = 1e300, month = 1, day = 1}", "field 'year' is out of range"},
      {"os.time{year = 2000, month = -1e10, day = 1}", "field 'month' is out of range"},
      {"os.time(5)", "bad argument #1 to 'time' (table expected, got number)"},
  };
  for (const auto& e : errors) {
    SCOPED_TRACE(e.call);
    EXPECT_EQ(RunScript(std::string("#!qzlua os\n") + e.call), std::string("Lua runtime error!\n\nmain.lua:2: ") + e.message);
  }
}

TEST_F(OsLibraryTest, GetenvReadsTheEnvironment) {
  setenv("QZLUA_TEST_VALUE", "from the test", 1);
  unsetenv("QZLUA_TEST_UNSET");
  EXPECT_EQ(RunScript("#!qzlua base os\nassert(os.getenv('QZLUA_TEST_VALUE') == 'from the test')\n"
                "assert(os.getenv('QZLUA_TEST_UNSET') == nil)"), "");
  EXPECT_EQ(RunScript("#!qzlua base string os\nassert(os.getenv(('x'):rep(40000)) == nil)"), "")
      << "a name longer than Windows takes";
}

// os.exit ends the run where it stands, through every protection, as if the script had
// reached its end: no box; a failure's code goes to the debug output.
TEST_F(OsLibraryTest, ExitEndsTheRunAtOnceAndTellsOnlyAFailure) {
  const std::string path = folder.PathOf("main.lua");
  // The code is cut toward zero: 0.5 counts as success and -2.9 tells -2. When pcall calls os.exit
  // directly, no Lua line made the call, so the path stands without a line number.
  struct {
    const char* call;
    const char* code;  // the code told; "" for none
    const char* at = ":2: ";  // where, after the script's path
  } cases[] = {
      {"os.exit()", ""},
      {"os.exit(true)", ""},
      {"os.exit(0)", ""},
      {"os.exit(0.5)", ""},
      {"os.exit(3)", "3"},
      {"os.exit(false)", "1"},
      {"os.exit(-2.9)", "-2"},
      {"os.exit(1e100)", "1"},
      {"os.exit('7')", "7"},
      {"pcall(os.exit, 2)", "2", ": "},
      {"xpcall(function() os.exit(5) end, function() QZ_MsgBox('handler') end)", "5"},
      {"coroutine.wrap(function() pcall(os.exit, 4) end)()", "4", ": "},
      {"table.sort({1, 2, 3}, function() os.exit(6) end)", "6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(RunScript(std::string("#!qzlua base table os\n") + c.call + "\nQZ_MsgBox('after')"), "");
    // RunScript gives "" for a box without text too, so the list itself is checked: neither the
    // line after the exit nor xpcall's handler ran.
    EXPECT_TRUE(host->boxes.empty());
    if (!*c.code) EXPECT_TRUE(DebugLines().empty());
    else EXPECT_EQ(DebugLines(), std::vector<std::string>{path + c.at + "the script ended with os.exit(" + c.code + ")"});
  }
  std::filesystem::create_directories(folder.PathOf("lib"));
  folder.Write("lib/quits.lua", "\nos.exit(3)");
  EXPECT_EQ(RunScript("#!qzlua os package\nrequire 'quits'"), "");
  EXPECT_EQ(DebugLines(), std::vector<std::string>{folder.PathOf("lib/quits.lua") + ":2: the script ended with os.exit(3)"});
  EXPECT_EQ(RunScript("#!qzlua os\nos.exit({})"),
            "Lua runtime error!\n\nmain.lua:2: bad argument #1 to 'exit' (number expected, got table)");
}

// Its files are written out and closed, and the finalizers run, as after a last line; one
// that exits ends the closing there.
TEST_F(OsLibraryTest, AnExitClosesTheRunAsItsEndDoes) {
  const std::string written = folder.PathOf("written.txt");
  // The script neither closes nor flushes its file, so "kept" is on disk only if the exit closes
  // it. newproxy serves because Lua 5.1 calls __gc for userdata, not for tables.
  EXPECT_EQ(RunScript(R"(#!qzlua base io os
    local out = assert(io.open([[)" + written + R"(]], "w"))
    out:write("kept")
    local p = newproxy(true)
    getmetatable(p).__gc = function() print("finalized") end
    os.exit(9)
  )"), "");
  std::ifstream file(written);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "kept");
  EXPECT_EQ(DebugLines(), (std::vector<std::string>{folder.PathOf("main.lua") + ":6: the script ended with os.exit(9)",
                                                    "finalized"}));
  // Finalizers run in the reverse order of creation, so p's comes first, and its exit keeps q's
  // from running.
  EXPECT_EQ(RunScript(R"(#!qzlua base os
    local q = newproxy(true)
    getmetatable(q).__gc = function() print("not reached") end
    local p = newproxy(true)
    getmetatable(p).__gc = function() print("first") os.exit(8) end
  )"), "");
  EXPECT_EQ(DebugLines(), (std::vector<std::string>{"first", folder.PathOf("main.lua") + ":5: the script ended with os.exit(8)"}));
}

}  // namespace
}  // namespace qz
