/*
 * Runs small Lua chunks in states opened with chosen library words and checks which globals appear
 * and how the functions behind them behave. Chunks go through RunWith, which makes a new state for
 * each run and gives back "" or Lua's message, so a chunk reports a failed check by raising an
 * error. The format test turns this round and raises its result to get it out. The word and hint
 * tests call the lookup functions directly, and the test of the globals walks a state's global
 * table itself. Where printed lines matter, a fake host has to exist before the chunk runs.
 */
#include "script/libraries/libraries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "script/engine/binding.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/lua_fixture.h"

namespace qz {
namespace {

using test::LuaState;

// Runs a chunk in a state with the named libraries; "" when it ran, else Lua's message.
std::string RunWith(const std::vector<std::string>& libraries, const std::string& chunk) {
  LuaState L;
  // A lambda can become a lua_CFunction only if it captures nothing, so the names travel as the
  // pointer that lua_cpcall hands over as argument 1. Opening inside lua_cpcall also turns a Lua
  // error into a return code, where an unprotected one would end the process.
  lua_CFunction open = [](lua_State* L) {
    OpenScriptLibraries(L, *static_cast<std::vector<std::string>*>(lua_touserdata(L, 1)), "script.lua");
    return 0;
  };
  if (lua_cpcall(L, open, const_cast<std::vector<std::string>*>(&libraries))) return "open failed";
  // The `=` makes Lua use the rest of the name as it stands, so messages begin with `chunk:1:`,
  // which several tests compare literally. A syntax error and a runtime error both leave their
  // message on top of the stack, so one branch serves for both.
  if (luaL_loadbuffer(L, chunk.c_str(), chunk.size(), "=chunk") || lua_pcall(L, 0, 0, 0)) {
    // The message belongs to the state; the returned string takes its copy before L is destroyed.
    return lua_tostring(L, -1);
  }
  return "";
}

TEST(ScriptLibraries, EachNameOpensItsLibraryAndNoOther) {
  struct {
    std::vector<std::string> names;
    // Rows without base avoid `assert`, which is nil there and would raise even when the check
    // holds. `error` may be nil as well, but it is reached only when a check fails, and calling
    // nil raises too, so the row still fails, just with another message.
    const char* chunk;  // raises unless the globals are as expected
  } cases[] = {
      {{"base"}, R"(
        assert(print and pairs and ipairs and type and tostring and tonumber and pcall and
               select and unpack and setmetatable and _G and coroutine.wrap)
        assert(dofile == nil and loadfile == nil, "base must not read files")
        assert(string == nil and table == nil and math == nil and io == nil and os == nil and
               require == nil and debug == nil and package == nil and qz == nil))"},
      {{"qz"}, R"(
        if print or string or table or math then error("more than qz") end
        if not (qz.selection and qz.undoable and qz.send) then error("qz") end)"},
      {{"string"}, R"(
        if print or table or math or pairs or type then error("more than string") end
        local trimmed = ("  a b  "):gsub("%s+$", "")
        if trimmed ~= "  a b" or string.format("%05.1f|%-3s|", 2.25, "x") ~= "002.2|x  |" then
          error("string")
        end)"},
      {{"table"}, R"(
        if print or string or math then error("more than table") end
        local t = {3, 1, 2}
        table.sort(t)
        if table.concat(t, ",") ~= "1,2,3" then error("table") end)"},
      {{"math"}, R"(
        if print or string or table then error("more than math") end
        if math.floor(2.7) ~= 2 or math.max(1, 5) ~= 5 or math.huge <= 1e308 then error("math") end)"},
      {{"math", "string", "math"}, "if not (math.abs and string.rep) or print then error('the two') end"},
      {{"string"}, R"(
        if ("abc"):sub(1.6, 1.6) ~= "a" or ("abc"):sub(-1.6) ~= "c" or ("x"):rep(2.9) ~= "xx" then
          error("Lua's own whole numbers drop their fraction")
        end)"},
      {{}, "if print or string or table or math or pairs or type or _G or qz then error('a library') end"},
      {{"all"}, "if not (print and coroutine and string and table and math and require and os and io and qz)"
                " then error('all') end"},
      {{"all", "base", "all"}, "if not (print and string.rep) then error('each once') end"},
      {{"console"}, "if not print or tostring or string then error('print alone') end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chunk);
    EXPECT_EQ(RunWith(c.names, c.chunk), "");
  }
}

TEST(ScriptLibraries, KnowsExactlyItsWords) {
  // The order counts as well as the set: the names come in one fixed sequence with `all` at the
  // end. `all` is a word a script may write but not a library, hence the two different answers
  // below.
  EXPECT_EQ(ScriptWordNames(), "base string table math package os io debug qz console all");
  for (const ScriptLibrary& library : kScriptLibraries) EXPECT_TRUE(IsScriptWord(library.name));
  EXPECT_TRUE(IsScriptWord("all"));
  EXPECT_FALSE(IsScriptLibrary("all"));
  // Words match exactly, with no change of case and no trimming: "Base" and "base " are both
  // refused. `coroutine` is refused because it is a global that base opens, not a word of its own.
  for (const char* name : {"Debug", "coroutine", "Base", "", "base ", "lib", "ALL"}) {
    EXPECT_FALSE(IsScriptWord(name)) << name;
  }
}

// The hints name a word by the globals of its row, so the rows must say what each opens.
TEST(ScriptLibraries, EachWordMakesExactlyTheGlobalsOfItsRow) {
  for (const ScriptLibrary& library : kScriptLibraries) {
    SCOPED_TRACE(library.name);
    // A state for each row, since globals left by an earlier word would be counted as made by this
    // one.
    LuaState L;
    std::vector<std::string> names{library.name};
    lua_CFunction open = [](lua_State* L) {
      OpenScriptLibraries(L, *static_cast<std::vector<std::string>*>(lua_touserdata(L, 1)), "s.lua");
      return 0;
    };
    ASSERT_EQ(lua_cpcall(L, open, &names), 0);
    std::vector<std::string> made, listed;
    // lua_next leaves the key at -2 and the value at -1; popping just the value keeps the key for
    // the next step. lua_tostring would change a number key in place and confuse the walk, so this
    // relies on the globals having string keys.
    for (lua_pushnil(L); lua_next(L, LUA_GLOBALSINDEX); lua_pop(L, 1)) made.push_back(lua_tostring(L, -2));
    std::istringstream words(library.globals);
    for (std::string word; words >> word;) listed.push_back(word);
    // lua_next promises no order, so both lists are sorted. Comparing lists and not sets also
    // catches a name written twice in a row of the table.
    std::sort(made.begin(), made.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(made, listed);
  }
}

TEST(LibraryHint, NamesTheWordThatOpensTheNilGlobal) {
  const std::string library = "This library opens with the first line `#!qzlua ";
  const std::string function = "This function opens with `#!qzlua ";
  // "index global" gives the library sentence and "call global" the function sentence. There is no
  // hint when the name is a field or a local, when the value is not nil, when the "(a nil value)"
  // ending is absent, or when no word opens such a global: `upper` is reached through `string`.
  struct {
    const char* message;
    std::string hint;
  } cases[] = {
      {"C:\\s\\a.lua:3: attempt to index global 'string' (a nil value)", library + "string`, or `#!qzlua all`."},
      {"a.lua:1: attempt to index global 'coroutine' (a nil value)", library + "base`, or `#!qzlua all`."},
      {"a.lua:1: attempt to index global 'io' (a nil value)", library + "io`, or `#!qzlua all`."},
      {"a.lua:1: attempt to index global 'qz' (a nil value)", library + "qz`, or `#!qzlua all`."},
      {"a.lua:1: attempt to call global 'print' (a nil value)", function + "base`, or `#!qzlua all`."},
      {"a.lua:1: attempt to call global 'setmetatable' (a nil value)", function + "base`, or `#!qzlua all`."},
      {"a.lua:1: attempt to call global 'require' (a nil value)", function + "package`, or `#!qzlua all`."},
      {"a.lua:1: attempt to index global 'upper' (a nil value)", ""},
      {"a.lua:1: attempt to call global 'upper' (a nil value)", ""},
      {"a.lua:1: attempt to call field 'exit' (a nil value)", ""},
      {"a.lua:1: attempt to index global 'string' (a number value)", ""},
      {"a.lua:1: attempt to index local 'string' (a nil value)", ""},
      {"attempt to index global 'string'", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(LibraryHint(c.message), c.hint);
  }
}

TEST(ScriptLibraries, PrintWritesOneDebugLineAfterTostring) {
  // Must exist before the chunk runs, as it collects the debug output compared below.
  fake::HostGuard host;
  EXPECT_EQ(RunWith({"base"}, R"(
    print("a", 1, nil, true, 2.5)
    print()
    print(setmetatable({}, {__tostring = function() return "T" end}))
  )"), "");
  EXPECT_EQ(host->debugOutput,
            (std::vector<std::string>{"QZLua: a\t1\tnil\ttrue\t2.5\n", "QZLua: \n", "QZLua: T\n"}));
  // The chunk replaces the global `tostring` before it prints, and the error shows that print uses
  // the replacement and insists on getting a string from it.
  EXPECT_EQ(RunWith({"base"}, "tostring = function() return {} end print(1)"),
            "chunk:1: 'tostring' must return a string to 'print'");
}

// Through 64 bits on every build, so the DLL's 32-bit long cuts nothing (its own build
// runs the same rows end to end: tests/e2e/cases/lua_format_whole_numbers.case).
TEST(ScriptLibraries, StringFormatsWholeNumbersThrough64Bits) {
  struct {
    const char* format;
    // The signed formats stop below 2^63, which %u still takes, and %x refuses 2^64. Fractions are
    // cut toward zero, so 2.9 gives 2 and -2.9 gives -2.
    const char* result;  // or the error after "bad argument #1 to 'format' (" (a method call)
  } cases[] = {
      {"('%d'):format(3e9)", "3000000000"},
      {"('%d'):format(-3e9)", "-3000000000"},
      {"('%d'):format(2^53)", "9007199254740992"},
      {"('%i'):format(-2^63)", "-9223372036854775808"},
      {"('%d'):format(2.9) .. ('%d'):format(-2.9)", "2-2"},
      {"('%x'):format(2^53 - 1)", "1fffffffffffff"},
      {"('%X'):format(3e9)", "B2D05E00"},
      {"('%o'):format(2^40)", "20000000000000"},
      {"('%u'):format(2^63)", "9223372036854775808"},
      {"('%x'):format(-1)", "ffffffffffffffff"},
      {"('%5.3d|%-12d|%+d|%#x'):format(7, 3e9, 5, 255)", "  007|3000000000  |+5|0xff"},
      {"('%d'):format(2^63)", "not a number in proper range)"},
      {"('%d'):format(0/0)", "not a number in proper range)"},
      {"('%x'):format(2^64)", "not a number in proper range)"},
      {"('%o'):format(-math.huge)", "not a number in proper range)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // The chunk ends in an error on purpose: level 0 adds no position, so RunWith returns the
    // formatted text itself. If format fails first, its own message comes back, with the
    // `chunk:1:` position in front.
    std::string message = RunWith({"base", "string", "math"}, std::string("QZ_RESULT = ") + c.format + " error(QZ_RESULT, 0)");
    const std::string argument = "chunk:1: bad argument #1 to 'format' (";
    EXPECT_TRUE(message == c.result || message == argument + c.result) << message;
  }
}

// string.dump gives a chunk that Lua 5.1 would load unverified: load and loadstring refuse it.
TEST(ScriptLibraries, LoadAndLoadstringTakeTextOnly) {
  // A dumped chunk starts with an ESC byte, and just the start of the text is judged. With
  // {binary, "return 1"} the reader is called once, so i stays 1; with {"return ", "\27 + 1"} the
  // ESC comes in the second piece and fails as ordinary bad syntax. Each use of `load` sets i back
  // to 0, since the reader counts through it.
  EXPECT_EQ(RunWith({"base", "string"}, R"(
    local binary = string.dump(function() return 1 end)
    local f, message = loadstring(binary)
    assert(f == nil and message == "precompiled chunks are not loaded", "loadstring")
    local pieces, i = {binary, "return 1"}, 0
    f, message = load(function() i = i + 1 return pieces[i] end)
    assert(f == nil and message == "precompiled chunks are not loaded", "load")
    assert(i == 1, "load read on after the refused piece")

    assert(loadstring("return 2")() == 2)
    assert(loadstring("return 2 +", "=mine") == nil)
    assert(select(2, loadstring("x = = 1", "=mine")):find("^mine:1:"))
    pieces, i = {"return ", "\27 + 1"}, 0
    assert(load(function() i = i + 1 return pieces[i] end) == nil, "an ESC later is just bad text")
    pieces, i = {"return ", "3"}, 0
    assert(load(function() i = i + 1 return pieces[i] end)() == 3)
    assert(select(2, load(function() return {} end)):find("reader function must return a string", 1, true))
  )"), "");
}

// As Lua's own: what the coroutine raises gets the caller's position in front, as Lua 5.1
// puts it (`chunk:3: chunk:1: boom`); values pass both ways.
TEST(ScriptLibraries, CoroutineWrapGivesItsErrorsWithTheCallersPosition) {
  EXPECT_EQ(RunWith({"base"}, R"(local f = coroutine.wrap(function(a, b) error("boom") end)
    local g = coroutine.wrap(function(a, b) local c = coroutine.yield(a + b) error({c}) end)
    local ok, message = pcall(function() f() end)
    assert(not ok and message == "chunk:3: chunk:1: boom", message)
    ok, message = pcall(function() f() end)
    assert(message == "chunk:5: cannot resume dead coroutine", message)
    assert(g(1, 2) == 3)
    ok, message = pcall(g, "c")
    assert(type(message) == "table" and message[1] == "c", "an error value that is no text")
  )"), "");
}

}  // namespace
}  // namespace qz
