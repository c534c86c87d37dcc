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
      {"assert((('x'):rep(200)):find(('x?'):rep(200)) == 1)", ""},  // the guide's 200
      {"(('x'):rep(201)):find(('x?'):rep(201))", "pattern too complex"},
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

// -2147483648 as a constant or a key overflowed an int in the array part's test (UBSan
// ends the sanitized tree there).
TEST(LuaBounds, TheLeastIntIsAKeyAsAnyOther) {
  ExpectRows({
      {"local t = {[-2147483648] = 1, [-2147483647] = 2} assert(t[-2147483648] == 1 and t[-2^31 + 1] == 2)", ""},
      {"local x = -2147483648 assert(x == -2^31 and ({x})[1] == x)", ""},
  });
}

// Lua's C loops whose length a script sets call the count hook every 20,000 steps (the
// parser every 1,000), as the interpreter does between instructions; a step weighs what
// it tries (a character against an item of 3 is 3), and one heavier than 20,000 calls it
// once. With the hook's instruction count too high to fire, every call counted is a loop's.
int hookCalls = 0;

void CountCall(lua_State*, lua_Debug*) { ++hookCalls; }

TEST(LuaBounds, EveryLongCLoopCallsTheCountHook) {
  const std::string kLongBorder =  // 32 values, #t = 5 * 2^17 = 655360
      "local t = {true, true, nil, true} for k = 0, 17 do t[5 * 2^k] = true end ";
  struct {
    const char* loop;
    std::string chunk;
    double steps;  // the loop's, about
    int perCall;
  } rows[] = {
      {"lazy item", "assert(('a'):rep(2^20):find('a-$') == 1)", 1 << 20, 20000},
      {"greedy item", "assert(('a'):rep(2^20):find('a*$') == 1)", 1 << 20, 20000},
      {"%b", "assert(('(' .. ('x'):rep(2^20) .. ')'):find('%b()') == 1)", 1 << 20, 20000},
      {"%f", "assert(not ('a'):rep(2^20):find('%f[b]'))", 3 << 20, 20000},  // "[b]" weighs 3
      {"back-reference", "local a = ('a'):rep(1000)"
                         "assert((a .. 'b' .. a:rep(1000)):find('^(a+)b' .. ('%1'):rep(1000)))", 1e6, 20000},
      {"plain find", "assert(not ('a'):rep(2^16):find(('a'):rep(2^8) .. 'b', 1, true))",
       ((1 << 16) - (1 << 8)) * 257.0, 20000},
      {"gsub's replacement", "assert((''):gsub('', ('%0'):rep(2^20)) == '')", 1 << 20, 20000},
      {"comparison", "local s = ('\\0'):rep(2^20) assert(not (s < s))", 1 << 20, 20000},
      {"foreachi", kLongBorder + "table.foreachi(t, coroutine.running)", 655360, 20000},
      {"foreach", "local t = {} for i = 1, 2^20 do t[i] = i end table.foreach(t, coroutine.running)",
       1 << 20, 20000},
      {"insert", kLongBorder + "table.insert(t, 1, true)", 655360, 20000},
      {"remove", kLongBorder + "table.remove(t, 1)", 655360, 20000},
      {"sort", "local t = {} for i = 1, 2^16 do t[i] = i * 7919 % 65536 end table.sort(t)",
       16 << 16, 20000},  // n log2 n elements passed
      {"parser's tokens", "assert(loadstring(('x = 1 '):rep(2^15)))", 3 << 15, 1000},
      {"parser's jump lists", "assert(loadstring('return x' .. (' and x'):rep(2000)))", 2000 * 2000 / 2, 1000},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.loop);
    test::LuaState L;
    lua_CFunction open = [](lua_State* L) {
      OpenScriptLibraries(L, {"base", "string", "table"});
      return 0;
    };
    ASSERT_EQ(lua_cpcall(L, open, nullptr), 0);
    ASSERT_EQ(luaL_loadbuffer(L, row.chunk.c_str(), row.chunk.size(), "=chunk"), 0);
    hookCalls = 0;
    lua_sethook(L, CountCall, LUA_MASKCOUNT, 1 << 30);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
    double expected = row.steps / row.perCall;
    EXPECT_GE(hookCalls, 0.8 * expected - 1);
    EXPECT_LE(hookCalls, 1.25 * expected + 1);
  }
}

}  // namespace
}  // namespace qz
