/*
 * Runs short Lua scripts and compares the traceback taken inside them with the expected lines. It
 * is taken in two ways: a script calls capture(), which puts the result of StackTraceback into a
 * variable shared by the tests, or an error makes lua_pcall call GatherTraceback, which fills a
 * vector whose address it carries as an upvalue. For the second way the Lua state gets an
 * allocator that a script can switch to refusing, so the handler has to work without new Lua
 * memory.
 */
#include "script/engine/traceback.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lauxlib.h"
#include "tests/unit/lua_fixture.h"

namespace qz {
namespace {

// At 61 characters the path is longer than the short_src of Lua's debug record holds with the
// default LUA_IDSIZE of 60, so a traceback built from that field would show it shortened.
const char kPath[] = "C:\\Program Files\\QZ Editor\\plugins\\QZLuaScripts\\traceback.lua";

std::vector<std::string> captured;

// capture(): the traceback from its own level down, as a script calls it.
int Capture(lua_State* L) {
  // Level 0 is this C function itself, which is why the expected lines start with "[C]: in
  // function 'capture'".
  captured = StackTraceback(L, 0);
  return 0;
}

// Runs source as the file kPath with capture() installed; false if it failed.
bool RunCapturing(lua_State* L, const std::string& source) {
  captured.clear();
  lua_register(L, "capture", Capture);
  std::string name = std::string("@") + kPath;
  // If either call fails, it leaves its error message on top of the stack, where the tests read it
  // for their output.
  return luaL_loadbuffer(L, source.data(), source.size(), name.c_str()) == 0 &&
         lua_pcall(L, 0, 0, 0) == 0;
}

std::vector<std::string> WithPath(std::vector<std::string> lines) {
  for (std::string& line : lines)
    for (std::size_t at; (at = line.find("{path}")) != std::string::npos;)
      line.replace(at, 6, kPath);
  return lines;
}

TEST(StackTraceback, NamesEachLevelAsLuaDoesWithTheWholePath) {
  struct {
    const char* what;
    std::string source;
    std::vector<std::string> lines;
  } cases[] = {
      {"named, unnamed and main",
       "local function named()\n"
       "  capture()\n"
       "end\n"
       ";(function()\n"
       "  named()\n"
       "end)()\n",
       {"stack traceback:", "\t[C]: in function 'capture'", "\t{path}:2: in function 'named'",
        "\t{path}:5: in function <{path}:4>", "\t{path}:6: in main chunk"}},
      {"a tail call",
       "local function last() capture() end\n"
       "local function first() return last() end\n"
       "first()\n",
       {"stack traceback:", "\t[C]: in function 'capture'", "\t{path}:1: in function <{path}:1>",
        "\t(tail call): ?", "\t{path}:3: in main chunk"}},
      {"a field and a method",
       "local t = {}\n"
       "function t.field() capture() end\n"
       "function t:method() t.field() end\n"
       "t:method()\n",
       {"stack traceback:", "\t[C]: in function 'capture'", "\t{path}:2: in function 'field'",
        "\t{path}:3: in function 'method'", "\t{path}:4: in main chunk"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::LuaState lua;
    ASSERT_TRUE(RunCapturing(lua, c.source)) << lua_tostring(lua, -1);
    EXPECT_EQ(captured, WithPath(c.lines));
  }
}

// With a depth of 5000 there are 1 + 5001 + 1 = 5003 levels; 12 are shown and 4991 counted.
TEST(StackTraceback, ShowsTwelveLevelsAndCountsTheRest) {
  // capture, depth + 1 calls of deep, the main chunk
  struct {
    int depth;
    std::string last;  // the last line
  } cases[] = {
      {9, "\t{path}:2: in main chunk"},  // exactly 12 levels
      {10, "\t... 1 more level"},
      {11, "\t... 2 more levels"},
      {5000, "\t... 4991 more levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    test::LuaState lua;
    // The inner call has no return before it, so it is no tail call and each call of deep keeps a
    // level of its own.
    std::string source =
        "local function deep(n) if n == 0 then capture() else deep(n - 1) end end\n"
        "deep(" + std::to_string(c.depth) + ")\n";
    ASSERT_TRUE(RunCapturing(lua, source)) << lua_tostring(lua, -1);
    // The heading and 12 levels make 13 lines; the count of the rest is the 14th.
    ASSERT_EQ(captured.size(), c.depth == 9 ? 13u : 14u);
    EXPECT_EQ(captured.back(), WithPath({c.last})[0]);
  }
}

// An allocator that refuses to grow once told to, as a state that has used up its memory.
struct Budget {
  bool exhausted = false;
};
void* Allocate(void* ud, void* block, size_t oldSize, size_t newSize) {
  if (newSize == 0) {
    std::free(block);
    return nullptr;
  }
  // Only growth is refused. Lua relies on freeing and shrinking to succeed, and lua_close still
  // has to give the blocks back.
  if (static_cast<Budget*>(ud)->exhausted && newSize > oldSize) return nullptr;
  return std::realloc(block, newSize);
}

// exhaust(): the memory is used up from now on.
int Exhaust(lua_State* L) {
  void* budget = nullptr;
  lua_getallocf(L, &budget);
  static_cast<Budget*>(budget)->exhausted = true;
  return 0;
}

// fail(text): raises text, which needs no memory.
int Fail(lua_State* L) {
  lua_settop(L, 1);
  // lua_error raises the value as it is, without adding a position, so the message stays "out of
  // luck".
  return lua_error(L);
}

TEST(GatherTraceback, NeedsNoMemoryFromLuaAndIsNotCalledWhenLuaHasNone) {
  struct {
    const char* what;
    const char* source;
    int status;
    const char* message;
    std::vector<std::string> traceback;
  } cases[] = {
      {"an error after the memory ran out",
       "local message = 'out of luck'\nexhaust()\nfail(message)\n", LUA_ERRRUN, "out of luck",
       {"stack traceback:", "\t[C]: in function 'fail'", "\t{path}:3: in main chunk"}},
      {"running out of memory",
       "local message = 'out of luck'\nexhaust()\nlocal twice = message .. message\n", LUA_ERRMEM,
       "not enough memory", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Budget budget;
    lua_State* L = lua_newstate(Allocate, &budget);
    lua_checkstack(L, 2 * LUA_MINSTACK);  // room for the handler's call, made while there is memory
    std::vector<std::string> traceback;
    lua_pushlightuserdata(L, &traceback);
    lua_pushcclosure(L, GatherTraceback, 1);
    lua_register(L, "exhaust", Exhaust);
    lua_register(L, "fail", Fail);
    std::string name = std::string("@") + kPath;
    ASSERT_EQ(luaL_loadbuffer(L, c.source, std::strlen(c.source), name.c_str()), 0);
    // The last argument is the stack index of the handler, pushed first. Lua does not call it for
    // LUA_ERRMEM, so that row expects no traceback.
    EXPECT_EQ(lua_pcall(L, 0, 0, 1), c.status);
    EXPECT_STREQ(lua_tostring(L, -1), c.message);
    EXPECT_EQ(lua_gettop(L), 2);  // the handler, the message
    EXPECT_EQ(traceback, WithPath(c.traceback));
    // Closing calls Allocate for each block, so the budget must still exist here.
    lua_close(L);
  }
}

}  // namespace
}  // namespace qz
