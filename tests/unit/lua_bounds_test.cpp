// Lua's own library calls that one argument could make crash the host or loop for
// billions of steps in C: each ends fast, in a Lua error or its result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/libraries/libraries.h"
#include "tests/unit/lua_fixture.h"

namespace qz {
namespace {

// Runs a chunk with the four libraries; "" when it ran, else Lua's message.
std::string Run(const std::string& chunk) {
  test::LuaState L;
  lua_CFunction open = [](lua_State* L) {
    OpenScriptLibraries(L, {"base", "string", "table", "math"});
    return 0;
  };
  if (lua_cpcall(L, open, nullptr)) return "open failed";
  if (luaL_loadbuffer(L, chunk.c_str(), chunk.size(), "=chunk") || lua_pcall(L, 0, 0, 0))
    return lua_tostring(L, -1);
  return "";
}

struct Row {
  const char* chunk;
  const char* error;  // the end of Lua's message; "" when the chunk must run
};

void ExpectRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.chunk);
    std::string message = Run(row.chunk);
    std::string error = row.error;
    if (error.empty()) {
      EXPECT_EQ(message, "");
    } else {
      ASSERT_GE(message.size(), error.size()) << message;
      EXPECT_EQ(message.substr(message.size() - error.size()), error) << message;
    }
  }
}

// Each of these overflowed the C stack: one level of recursion per item that may repeat.
TEST(LuaBounds, ADeepPatternIsAnErrorInEveryMatchingCall) {
  ExpectRows({
      {"string.find(('a'):rep(40000), ('a?'):rep(40000))", "pattern too complex"},
      {"(''):find(('a*'):rep(20000))", "pattern too complex"},
      {"local line = ('*'):rep(16383) line:find(line)", "pattern too complex"},
      {"(('a'):rep(300)):match(('a-'):rep(300) .. '$')", "pattern too complex"},
      {"(('a'):rep(300)):gsub(('a?'):rep(300), '')", "pattern too complex"},
      {"for w in (('a'):rep(300)):gmatch(('a?'):rep(300)) do end", "pattern too complex"},
  });
}

TEST(LuaBounds, PatternsBelowTheDepthStillMatch) {
  ExpectRows({
      {"assert((('a'):rep(190)):find(('a?'):rep(190) .. '$') == 1)", ""},
      {"assert(select(2, (('ab'):rep(150)):gsub('(a)(b)', '%2%1')) == 150)", ""},
      {"assert(not pcall(string.find, '', ('a*'):rep(500)))"
       "assert(('xay'):find('a*y') == 2)", ""},  // the depth starts afresh at each call
  });
}

TEST(LuaBounds, LibraryLoopsThatOneArgumentMadeLong) {
  ExpectRows({
      {"table.insert({}, -2147483647, 'x')", "bad argument #2 to 'insert' (position out of bounds)"},
      {"table.insert({1, 2}, 0, 'x')", "bad argument #2 to 'insert' (position out of bounds)"},
      {"table.insert({1, 2}, 4, 'x')", "bad argument #2 to 'insert' (position out of bounds)"},
      {"local t = {1, 2} table.insert(t, 1, 'x') assert(table.concat(t, ',') == 'x,1,2')", ""},
      {"local t = {1, 2} table.insert(t, 3, 'x') assert(table.concat(t, ',') == '1,2,x')", ""},
      {"local t = {} table.insert(t, 'x') assert(t[1] == 'x' and #t == 1)", ""},
      {"assert(string.rep('', 2147483647) == '')", ""},
      {"assert(string.rep('ab', 3) == 'ababab' and string.rep('ab', -1) == '')", ""},
      {"unpack({}, 1, 2147483647)", "too many results to unpack"},
      {"unpack({}, -2147483647, 2147483647)", "too many results to unpack"},
      {"table.concat({}, '', 1, 2147483647)", "invalid value (nil) at index 1 in table for 'concat'"},
      {"assert(select('#', string.byte(('x'):rep(100), -2147483647, 2147483647)) == 100)", ""},
  });
}

}  // namespace
}  // namespace qz
