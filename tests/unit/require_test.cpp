#include "script/libraries/require.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/unit/library_run.h"

namespace qz {
namespace {

TEST(ModuleName, PartsOfLettersDigitsAndUnderscoresJoinedByDotsAndNoDevice) {
  for (const char* name : {"text", "text_utils", "a.b", "a.b.c", "A1._x", "9", "console", "com", "com10", "nul_"})
    EXPECT_TRUE(IsModuleName(name)) << name;
  for (const char* name : {"", ".", "..", "..\\x", "../x", "a..b", ".a", "a.", "a/b", "a\\b", "C:x", "a b",
                           "a-b", "caf\xE9", "a\n", "con", "a.NUL", "Com1.x", "lpt9", "prn", "aux"}) {
    EXPECT_FALSE(IsModuleName(name)) << name;
  }
}

TEST(ModulePath, TheScriptFoldersLibWithEachPartAFolder) {
  struct {
    const char* script;
    const char* name;
    const char* path;
  } cases[] = {
      {"C:\\QZ\\plugins\\QZLuaScripts\\s.lua", "text", "C:\\QZ\\plugins\\QZLuaScripts\\lib\\text.lua"},
      {"C:\\QZ\\plugins\\QZLuaScripts\\s.lua", "a.b.c", "C:\\QZ\\plugins\\QZLuaScripts\\lib\\a\\b\\c.lua"},
      {"/tmp/q/s.lua", "a.b", "/tmp/q/lib/a/b.lua"},
      {"s.lua", "a.b", "lib\\a\\b.lua"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ModulePath(c.script, c.name), c.path);
  }
}

class RequireTest : public ::testing::Test, public test::LibraryRun {
 protected:
  void SetUp() override { std::filesystem::create_directories(folder.PathOf("lib/text")); }
  void Module(const std::string& name, const std::string& source) { folder.Write("lib/" + name, source); }
};

// A module runs once, with its name; what it gives, or true, is what require gives.
TEST_F(RequireTest, LoadsLibModulesOnceAndKeepsThemInPackageLoaded) {
  Module("counter.lua", "#!qzlua io\nruns = (runs or 0) + 1\nassert(io == nil)\nreturn {name = ...}");
  Module("text/upper.lua", "\xEF\xBB\xBFlocal M = {}\nfunction M.shout(s) return s:upper() .. '!' end\nreturn M");
  Module("quiet.lua", "quiet_ran = true");
  Module("sets.lua", "package.loaded[...] = 'set by itself'");
  EXPECT_EQ(RunScript(R"(#!qzlua base string package
    local c = require "counter"
    assert(c.name == "counter" and require("counter") == c and runs == 1)
    assert(package.loaded.counter == c and package.loaded.string == string)
    assert(require("text.upper").shout("hi") == "HI!")
    assert(require("quiet") == true and quiet_ran)
    assert(require("sets") == "set by itself")
    local names = {}
    for name in pairs(package) do names[#names + 1] = name end
    assert(#names == 1 and names[1] == "loaded", "package holds more than loaded")
    assert(module == nil and package.path == nil and package.loadlib == nil)
  )"), "");
}

TEST_F(RequireTest, RefusalsAreClearErrors) {
  Module("broken.lua", "x = = 1");
  Module("loop.lua", "require 'loop'");
  Module("fails.lua", "error('inside')");
  folder.Write("lib/compiled.lua", "\x1bLua");
  const std::string lib = "lib/";
  const std::string rule = "': a name is parts of letters, digits and '_' joined by '.', none of them a device name such as con";
  struct {
    const char* call;
    std::string message;  // after "main.lua:2: ", where the error is the script's
  } cases[] = {
      {"require 'nope'", "module 'nope' not found: no file '" + lib + "nope.lua'"},
      {"require 'text.nope'", "module 'text.nope' not found: no file '" + lib + "text/nope.lua'"},
      {"require '..\\\\x'", "bad module name '..\\x" + rule},
      {"require '../main'", "bad module name '../main" + rule},
      {"require 'text.'", "bad module name 'text." + rule},
      {"require 'lib.COM1'", "bad module name 'lib.COM1" + rule},
      {"require 'broken'",
       "error loading module 'broken' from file '" + lib + "broken.lua':\n\t" + lib + "broken.lua:1: unexpected symbol near '='"},
      {"require 'compiled'",
       "error loading module 'compiled' from file '" + lib + "compiled.lua':\n\t" + lib +
           "compiled.lua: precompiled chunks are not loaded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(RunScript(std::string("#!qzlua package\n") + c.call), "Lua runtime error!\n\nmain.lua:2: " + c.message);
  }
  EXPECT_EQ(RunScript("#!qzlua package\nrequire 'loop'"),
            "Lua runtime error!\n\nlib/loop.lua:1: loop or previous error loading module 'loop'");
  EXPECT_EQ(RunScript("#!qzlua base package\nassert(not pcall(require, 'fails'))\nrequire 'fails'"),
            "Lua runtime error!\n\nmain.lua:3: loop or previous error loading module 'fails'");
  // one that is missing or does not compile is looked for again, as by Lua's require
  EXPECT_EQ(RunScript("#!qzlua base package\nassert(not pcall(require, 'nope'))\nrequire 'nope'"),
            "Lua runtime error!\n\nmain.lua:3: module 'nope' not found: no file 'lib/nope.lua'");
  EXPECT_EQ(RunScript("#!qzlua base package\nassert(not pcall(require, 'broken'))\nrequire 'broken'"),
            "Lua runtime error!\n\nmain.lua:3: error loading module 'broken' from file 'lib/broken.lua':\n\t"
            "lib/broken.lua:1: unexpected symbol near '='");
}

TEST_F(RequireTest, AFailureInAModuleNamesTheModulesFile) {
  Module("fails.lua", "local function check() error('inside') end\ncheck()");
  EXPECT_EQ(RunScript("#!qzlua base package\nrequire 'fails'"), "Lua runtime error!\n\nlib/fails.lua:1: inside");
  ASSERT_FALSE(DebugLines().empty());
  EXPECT_EQ(DebugLines()[0], folder.PathOf("lib/fails.lua") + ":1: inside");
}

// Lua's own chunk names would cut a long path to its last bytes after "...".
TEST_F(RequireTest, ACaughtMessageNamesTheFileWhole) {
  const std::string deep = std::string(120, 'd');
  std::filesystem::create_directories(folder.PathOf("lib/" + deep));
  Module(deep + "/m.lua", "local t = nil\nreturn t.x");
  EXPECT_EQ(RunScript("#!qzlua base package\nlocal ok, message = pcall(require, '" + deep + ".m')\nQZ_MsgBox(message)"),
            folder.PathOf("lib/" + deep + "/m.lua") + ":2: attempt to index local 't' (a nil value)");
}

}  // namespace
}  // namespace qz
