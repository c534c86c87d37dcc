#include "script/engine/binding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "script/functions/script_functions.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/lua_fixture.h"
#include "tests/unit/number_cases.h"

namespace qz {
namespace {

using test::LuaState;

// The same double goes through both conversions, so a row shows where they part: inside the 32-bit
// range they should agree, outside it one sticks to a limit and the other keeps the low bits.
TEST(NumberRules, RoundHalfToEvenSaturateOrWrap) {
  for (const test::NumberCase& c : test::kNumberCases) {
    SCOPED_TRACE(::testing::Message() << "value " << std::to_string(c.value));
    EXPECT_EQ(NumberToInteger(c.value), c.saturated);
    EXPECT_EQ(NumberToWrappedInteger(c.value), c.wrapped);
  }
}

// Pushes one Lua value described by a chunk of source, e.g. "12" or "{}".
void PushValue(lua_State* L, const std::string& source) {
  std::string chunk = "return " + source;
  // ASSERT here returns from this helper alone, not from the test that called it. After a failed
  // load the caller goes on, with an error message on the stack instead of the value.
  ASSERT_EQ(luaL_loadbuffer(L, chunk.c_str(), chunk.size(), "value"), 0) << source;
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << source;
}

struct ArgCase {
  const char* source;
  std::int32_t integer;
  std::int32_t wrapped;
  std::string text;
};

TEST(ArgReaders, EveryKindOfValue) {
  // Halves go to the even neighbour, so 2.5 gives 2 but '3.5' gives 4. Out of range, the plain
  // reader gives INT32_MIN while the wrapped one works modulo 2^32: 1e15 leaves 2764472320, which
  // as a signed number is -1530494976. Strings convert only when the whole text is a number, so
  // '12abc' is 0.
  const ArgCase cases[] = {
      {"12", 12, 12, "12"},
      {"2.5", 2, 2, "2.5"},
      {"-0.25", 0, 0, "-0.25"},
      {"1e15", INT32_MIN, -1530494976, "1e+15"},
      {"4294967295", INT32_MIN, -1, "4294967295"},
      {"0.1", 0, 0, "0.1"},
      {"'12'", 12, 12, "12"},
      {"' 12 '", 12, 12, " 12 "},
      {"'0x10'", 16, 16, "0x10"},
      {"'3.5'", 4, 4, "3.5"},
      {"'abc'", 0, 0, "abc"},
      {"''", 0, 0, ""},
      {"'12abc'", 0, 0, "12abc"},
      {"nil", 0, 0, ""},
      {"true", 0, 0, ""},
      {"false", 0, 0, ""},
      {"{}", 0, 0, ""},
      {"{1, 2, 3}", 0, 0, ""},  // a table's length is no text
      {"function() end", 0, 0, ""},
  };
  for (const ArgCase& c : cases) {
    SCOPED_TRACE(c.source);
    // The state is made inside the loop so that the row's value lands at index 1, the index the
    // readers are given.
    LuaState L;
    PushValue(L, c.source);
    EXPECT_EQ(ArgInteger(L, 1), c.integer);
    EXPECT_EQ(ArgWrappedInteger(L, 1), c.wrapped);
    EXPECT_EQ(ArgText(L, 1), c.text);
    EXPECT_STREQ(ArgTextInPlace(L, 1), c.text.c_str());
    // Readers must not push or pop, because a function reading several arguments relies on their
    // indexes staying put.
    EXPECT_EQ(lua_gettop(L), 1);
  }
}

TEST(ArgReaders, MissingArgumentsReadAsZeroAndEmpty) {
  LuaState L;
  EXPECT_EQ(ArgInteger(L, 1), 0);
  EXPECT_EQ(ArgWrappedInteger(L, 3), 0);
  EXPECT_EQ(ArgText(L, 2), "");
  EXPECT_STREQ(ArgTextInPlace(L, 2), "");
}

TEST(ArgReaders, TextKeepsBytesAfterAZeroButResultsStopThere) {
  LuaState L;
  // The length is passed because the text holds a zero byte; a call that measured the string would
  // push just "ab".
  lua_pushlstring(L, "ab\0cd", 5);
  std::string text = ArgText(L, 1);
  EXPECT_EQ(text, std::string("ab\0cd", 5));

  PushText(L, text);
  size_t length = 0;
  // Asking Lua for the length shows that the pushed string really ends after "ab"; comparing C
  // strings would pass even if the tail were still there.
  const char* pushed = lua_tolstring(L, -1, &length);
  EXPECT_EQ(std::string(pushed, length), "ab");

  PushText(L, "");
  EXPECT_EQ(lua_type(L, -1), LUA_TSTRING);  // an empty text is a string, never nil
}

TEST(PushInteger, AllBitsSetArriveAsMinusOne) {
  LuaState L;
  // The narrowing keeps the low 32 bits and reads them as signed, so 0xFFFFFFFF reaches Lua as -1
  // and not as 4294967295.
  PushInteger(L, static_cast<std::int32_t>(static_cast<sys::LResult>(0xFFFFFFFFu)));
  PushInteger(L, static_cast<std::int32_t>(static_cast<sys::LResult>(0x80000000u)));
  EXPECT_EQ(lua_tonumber(L, 1), -1);
  EXPECT_EQ(lua_tonumber(L, 2), -2147483648.0);
}

TEST(RunChunk, ResultCodes) {
  struct {
    const char* source;
    int code;
  } cases[] = {
      {"x = 1", kRunOk},
      {"", kRunOk},
      {"x = = 1", kSyntaxError},
      {"error('boom')", kRunError},
      {"local t = nil; t.field = 1", kRunError},
      {"undefined_function()", kRunError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    LuaState L;
    EXPECT_EQ(RunChunk(L, c.source), c.code);
  }
}

TEST(RunChunk, SeesTheTextUpToItsFirstZeroByte) {
  LuaState L;
  // The 23 bytes are 5 of code, the zero, 16 of further words and the literal's own ending zero.
  // Those words are no Lua, so the chunk would not compile if they were passed on.
  EXPECT_EQ(RunChunk(L, std::string("x = 1\0 this is not Lua", 23)), kRunOk);
  EXPECT_EQ(L.Number("x"), 1);
}

TEST(RegisterFunction, SetsTheGlobalAndLeavesTheStackAsItWas) {
  LuaState L;
  // This value stands for whatever a caller already has on the stack; a count of 1 afterwards
  // shows that registering left nothing behind.
  lua_pushnumber(L, 42);
  RegisterFunction(L, "answer", [](lua_State* L) {
    lua_pushnumber(L, 7);
    return 1;
  });
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(L.Number("answer()"), 7);
  RegisterFunction(L, "answer", [](lua_State* L) {
    lua_pushnumber(L, 8);
    return 1;
  });
  EXPECT_EQ(L.Number("answer()"), 8);  // replaces the old global
}

TEST(InstallScriptFunctions, InstallsTheNineFunctionsAndNothingElse) {
  fake::HostGuard host;
  LuaState L;
  InstallScriptFunctions(L);
  const char* names[] = {"QZ_SendMex",     "QZ_ExeCmd",       "QZ_Type",
                         "QZ_SetEditLine", "QZ_GetEditLine",  "QZ_GetCursorPos",
                         "QZ_SetClipboard", "QZ_GetClipboard", "QZ_MsgBox"};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_STREQ(kScriptFunctions[i].name, names[i]);
    EXPECT_EQ(L.GlobalType(names[i]), "function");
  }
  // Nothing but the nine: walk the globals.
  int globals = 0;
  // A nil key starts the walk. Popping just the value leaves the key for the next lua_next, and
  // the last call removes that key, which is why the stack ends empty. The count also relies on
  // the state starting without globals of its own.
  lua_pushnil(L);
  while (lua_next(L, LUA_GLOBALSINDEX)) {
    lua_pop(L, 1);
    ++globals;
  }
  EXPECT_EQ(globals, 9);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST(InstallScriptFunctions, ExtraArgumentsAreNoError) {
  fake::HostGuard host;
  LuaState L;
  InstallScriptFunctions(L);
  host->AddDocument("one line");
  EXPECT_EQ(RunChunk(L, "QZ_SendMex(0, 0, 0, 1, 2, 3) QZ_ExeCmd(0, 0, 'x', {}) "
                        "QZ_GetEditLine(0, 1, 2) QZ_SetEditLine('one line', 0, 9) "
                        "local c, l = QZ_GetCursorPos(1, 2) QZ_GetClipboard(1) "
                        "QZ_SetClipboard('a', 'b', nil, {}) QZ_Type('', 1, true) QZ_MsgBox('x', 'y', 'z')"),
            kRunOk);
}

}  // namespace
}  // namespace qz
