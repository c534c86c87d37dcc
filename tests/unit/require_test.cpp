/*
 * Tests which module names and search templates are accepted, and how require, module and package
 * behave for a script whose module files come from its lib folder. The first two tests call
 * IsModuleName and TemplateRefusal directly. The others write Lua files with Module, pass a main
 * script to RunScript and compare the text it gives back. That text is empty when the script ends
 * with no error and no box, so there the asserts inside the Lua source do the checking; otherwise
 * it is the error report or what QZ_MsgBox showed. The files have to be written before RunScript,
 * because the script looks for them while it runs.
 */
#include "script/libraries/require.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/unit/library_run.h"

namespace qz {
namespace {

TEST(ModuleName, PartsOfLettersDigitsUnderscoresAndHyphensJoinedByDotsAndNoDevice) {
  // A device name counts only as a whole part between dots: "console", "com10" and "nul_" merely
  // begin like one and pass.
  for (const char* name : {"text", "text_utils", "a.b", "a.b.c", "A1._x", "9", "console", "com", "com10", "nul_",
                           "lua-cjson", "a-b.c-d", "-"}) {
    EXPECT_TRUE(IsModuleName(name)) << name;
  }
  // Device names are matched in either case and in any part, so "a.NUL" and "Com1.x" fail. Empty
  // parts fail too, which rules out "a..b", ".a" and "a.".
  for (const char* name : {"", ".", "..", "..\\x", "../x", "a..b", ".a", "a.", "a/b", "a\\b", "C:x", "a b",
                           "caf\xE9", "a\n", "a?", "con", "a.NUL", "Com1.x", "lpt9", "prn", "aux"}) {
    EXPECT_FALSE(IsModuleName(name)) << name;
  }
}

TEST(TemplateRefusal, InsideLibWithNoClimbAndNoDevice) {
  // The closing backslash matters: with it, neither "...\lib" itself nor its neighbour "...\libs\"
  // counts as inside.
  const std::string lib = "C:\\QZ\\s\\lib\\";
  const std::string outside = "is outside the script folder's lib\\ (" + lib + ")";
  struct {
    const char* pathTemplate;
    // Empty means the template is accepted. The comparison with lib ignores case and the kind of
    // slash, as the "c:/qz/S/LIB/" row shows. Being outside is reported first, so "\\.\COM1" is
    // called outside, not a device. A device is recognised by what precedes a dot, colon or
    // trailing space, yet the message quotes the whole path part, such as 'com1 .lua'.
    std::string refusal;
  } cases[] = {
      {"C:\\QZ\\s\\lib\\?.lua", ""},
      {"c:/qz/S/LIB/?/init.lua", ""},
      {"C:\\QZ\\s\\lib\\sub\\?.lua", ""},
      {"C:\\QZ\\s\\lib\\", ""},
      {"C:\\QZ\\s\\?.lua", outside},
      {"?.lua", outside},
      {"C:\\QZ\\s\\lib", outside},
      {"C:\\QZ\\s\\libs\\?.lua", outside},
      {"\\\\.\\COM1", outside},
      {"D:\\QZ\\s\\lib\\?.lua", outside},
      {"C:\\QZ\\s\\lib\\..\\?.lua", "holds '..'"},
      {"C:\\QZ\\s\\lib\\x\\..\\..\\?.lua", "holds '..'"},
      {"C:\\QZ\\s\\lib\\con\\?.lua", "names the device 'con'"},
      {"C:\\QZ\\s\\lib\\?\\NUL.lua", "names the device 'NUL.lua'"},
      {"C:\\QZ\\s\\lib\\com1 .lua", "names the device 'com1 .lua'"},
      {"C:\\QZ\\s\\lib\\aux:x", "names the device 'aux:x'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pathTemplate);
    EXPECT_EQ(TemplateRefusal(c.pathTemplate, lib), c.refusal);
  }
}

class RequireTest : public ::testing::Test, public test::LibraryRun {
 protected:
  // Makes lib and lib/text in one call. A test that needs another subfolder creates it before it
  // writes a module there.
  void SetUp() override { std::filesystem::create_directories(folder.PathOf("lib/text")); }
  // The name is a file path below lib with its extension, not the dotted name: "text/upper.lua" is
  // what require("text.upper") loads.
  void Module(const std::string& name, const std::string& source) { folder.Write("lib/" + name, source); }
};

// A module runs once, with its name; what it gives, or true, is what require gives.
TEST_F(RequireTest, LoadsLibModulesOnceAndKeepsThemInPackageLoaded) {
  // The module's own first line asks for io, but io stays nil: only the main script's first line
  // opens libraries. The global runs counts executions, so 1 after two requires proves the second
  // came from package.loaded.
  Module("counter.lua", "#!qzlua io\nruns = (runs or 0) + 1\nassert(io == nil)\nreturn {name = ...}");
  // The file starts with a UTF-8 byte order mark, which has to be skipped for the chunk to
  // compile.
  Module("text/upper.lua", "\xEF\xBB\xBFlocal M = {}\nfunction M.shout(s) return s:upper() .. '!' end\nreturn M");
  Module("quiet.lua", "quiet_ran = true");
  // Returns nothing, but the value it stored under its own name is kept instead of being replaced
  // by true.
  Module("sets.lua", "package.loaded[...] = 'set by itself'");
  // There is no lib/text.lua, so "text" is found through the second template, ?/init.lua.
  Module("text/init.lua", "return 'the text package'");
  Module("lua-dashed.lua", "return ...");
  EXPECT_EQ(RunScript(R"(#!qzlua base string package
    local c = require "counter"
    assert(c.name == "counter" and require("counter") == c and runs == 1)
    assert(package.loaded.counter == c and package.loaded.string == string)
    assert(package.loaded.package == package)
    assert(require("text.upper").shout("hi") == "HI!")
    assert(require("quiet") == true and quiet_ran)
    assert(require("sets") == "set by itself")
    assert(require("text") == "the text package")
    assert(require("lua-dashed") == "lua-dashed")
  )"), "");
}

TEST_F(RequireTest, PackageIsLuasOwnConfinedToLib) {
  const std::string lib = folder.PathOf("lib") + "/";
  // The raw string is broken off twice to splice in the real folder. Only two loaders exist, for
  // package.preload and for Lua files, where stock Lua 5.1 has four; the two for C modules are
  // left out, in keeping with the empty cpath and a loadlib that answers "absent".
  EXPECT_EQ(RunScript(R"(#!qzlua base package
    assert(package.config == "\\\n;\n?\n!\n-")
    assert(package.path == ")" + lib + "?.lua;" + lib + R"(?/init.lua", package.path)
    assert(package.cpath == "")
    assert(type(package.preload) == "table" and #package.loaders == 2)
    local none, why, where = package.loadlib("lfs.dll", "luaopen_lfs")
    assert(none == nil and where == "absent")
    assert(why == "C modules are not loaded: a module is a Lua file of the script folder's lib\\")
  )"), "");
}

// A preload entry and a loader of the script's own serve names that no file has.
TEST_F(RequireTest, PreloadAndTheScriptsOwnLoaders) {
  std::filesystem::create_directories(folder.PathOf("lib/sub"));
  Module("sub/inner.lua", "return 'from sub'");
  // The added loader sits between the preload and file loaders. For a name it does not serve it
  // returns a string, which joins the "not found" message, and the search goes on. The match takes
  // everything before the first '?', that is the lib folder with its slash, so the new template
  // stays inside lib and "inner" resolves to lib/sub/inner.lua.
  EXPECT_EQ(RunScript(R"(#!qzlua base string table package
    package.preload.virtual = function(name) return {name = name} end
    assert(require("virtual").name == "virtual")
    table.insert(package.loaders, 2, function(name)
      if name == "made" then return function() return "made here" end end
      return "\n\tnot made: " .. name
    end)
    assert(require("made") == "made here")
    local ok, message = pcall(require, "nope")
    assert(not ok and message:find("not made: nope", 1, true), message)
    package.path = package.path .. ";" .. package.path:match("^(.-)%?") .. "sub/?.lua"
    assert(require("inner") == "from sub")
  )"), "");
}

TEST_F(RequireTest, ModuleAndSeeallAsInLua51) {
  Module("old.lua", R"(module("old", package.seeall)
    function greet(who) return "hello " .. who .. " from " .. _NAME end
    local hidden = 1)");
  std::filesystem::create_directories(folder.PathOf("lib/deep"));
  // After module(...) the chunk's globals are fields of the module, so value becomes
  // deep.er.value. _PACKAGE is the name up to and including its last dot: "deep." here, and empty
  // for "old".
  Module("deep/er.lua", "module(...)\nvalue = 42");
  EXPECT_EQ(RunScript(R"(#!qzlua base package
    assert(require("old") == old and old._M == old and old._PACKAGE == "")
    assert(old.greet("you") == "hello you from old" and greet == nil and old.hidden == nil)
    assert(require("deep.er") == deep.er and deep.er.value == 42 and deep.er._PACKAGE == "deep.")
    assert(deep.er.print == nil, "without seeall a module sees no globals")
    local m = {}
    package.seeall(m)
    assert(m.print == print)
  )"), "");
}

TEST_F(RequireTest, RefusalsAreClearErrors) {
  Module("broken.lua", "x = = 1");
  // Requires itself while it is still loading.
  Module("loop.lua", "require 'loop'");
  Module("fails.lua", "error('inside')");
  // Escape followed by "Lua" is the signature that opens a precompiled chunk.
  folder.Write("lib/compiled.lua", "\x1bLua");
  // The report of an uncaught error shortens paths to start at the script folder, so "lib/" is
  // expected here although package.path holds the full path.
  const std::string lib = "lib/";
  // Begins with the closing quote because each row supplies the opening one and the name.
  const std::string rule = "': a name is parts of letters, digits, '_' and '-' joined by '.', none of them a device "
                           "name such as con";
  const std::string outside = "is outside the script folder's lib\\ (lib/)";
  const std::string notFound = "\n\tno field package.preload['nope']\n\tno file '" + lib + "nope.lua'\n\tno file '" + lib +
                               "nope/init.lua'";
  // Two rows build their templates in steps. In the '..' row "lib/?.lua" becomes "lib/...lua" and
  // then "lib/?..lua". In the 'co?' row the template "lib/co?.lua" is harmless by itself, and only
  // filling in "m1" gives com1.lua, so the finished file name has to be checked as well as the
  // template.
  struct {
    const char* call;
    std::string message;  // after "main.lua:2: ", where the error is the script's
  } cases[] = {
      {"require 'nope'", "module 'nope' not found:" + notFound},
      {"require 'text.nope'", "module 'text.nope' not found:\n\tno field package.preload['text.nope']\n\tno file '" +
                                  lib + "text/nope.lua'\n\tno file '" + lib + "text/nope/init.lua'"},
      {"require 'debug'", "module 'debug' not found:\n\tno field package.preload['debug']\n\tno file '" + lib +
                              "debug.lua'\n\tno file '" + lib + "debug/init.lua'\n\t(the first line `#!qzlua debug` opens it)"},
      {"require '..\\\\x'", "bad module name '..\\x" + rule},
      {"require '../main'", "bad module name '../main" + rule},
      {"require 'text.'", "bad module name 'text." + rule},
      {"require 'lib.COM1'", "bad module name 'lib.COM1" + rule},
      {"require 'broken'",
       "error loading module 'broken' from file '" + lib + "broken.lua':\n\t" + lib + "broken.lua:1: unexpected symbol near '='"},
      {"require 'compiled'",
       "error loading module 'compiled' from file '" + lib + "compiled.lua':\n\t" + lib +
           "compiled.lua: precompiled chunks are not loaded"},
      {"package.path = 'C:\\\\x\\\\?.lua' require 'nope'", "package.path's template 'C:\\x\\?.lua' is refused: it " + outside},
      {"package.path = package.path .. ';?.lua' require 'counter'", "package.path's template '?.lua' is refused: it " + outside},
      {"package.path = package.path:gsub('%?', '..'):gsub('%.%.%.', '?..') require 'nope'",
       "package.path's template '" + lib + "?..lua' is refused: it holds '..'"},
      {"package.path = package.path .. ';' .. package.path:gsub(';.*', ''):gsub('%?', 'nul/?') require 'nope'",
       "package.path's template '" + lib + "nul/?.lua' is refused: it names the device 'nul'"},
      {"package.path = package.path:gsub(';.*', ''):gsub('%?', 'co?') require 'm1'",
       "package.path's template '" + lib + "co?.lua' gives the file '" + lib + "com1.lua', which is refused: it names "
       "the device 'com1.lua'"},
      {"package.path = {} require 'nope'", "'package.path' must be a string"},
      {"package.preload = 1 require 'nope'", "'package.preload' must be a table"},
      {"package.preload.nope = 42 require 'nope'", "package.preload['nope'] is a number value, not a function"},
      {"package.loaders = nil require 'nope'", "'package.loaders' must be a table"},
      {"package.loaders[1] = function() error('the loader broke') end require 'nope'", "the loader broke"},
      {"module ''", "bad module name '" + rule},
      {"module 'a..b'", "bad module name 'a..b" + rule},
      {"module 'print.x'", "name conflict for module 'print.x'"},
      {"module('m', 42)", "bad argument #2 to 'module' (function expected, got number)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(RunScript(std::string("#!qzlua base string package\n") + c.call), "Lua runtime error!\n\nmain.lua:2: " + c.message);
  }
  EXPECT_EQ(RunScript("#!qzlua package\nrequire 'loop'"),
            "Lua runtime error!\n\nlib/loop.lua:1: loop or previous error loading module 'loop'");
  // A module that fails while running leaves its loading mark behind, so the second require
  // reports that mark and does not run the file again.
  EXPECT_EQ(RunScript("#!qzlua base package\nassert(not pcall(require, 'fails'))\nrequire 'fails'"),
            "Lua runtime error!\n\nmain.lua:3: loop or previous error loading module 'fails'");
  // one that is missing or does not compile is looked for again, as by Lua's require
  EXPECT_EQ(RunScript("#!qzlua base package\nassert(not pcall(require, 'nope'))\nrequire 'nope'"),
            "Lua runtime error!\n\nmain.lua:3: module 'nope' not found:" + notFound);
  EXPECT_EQ(RunScript("#!qzlua base package\nassert(not pcall(require, 'broken'))\nrequire 'broken'"),
            "Lua runtime error!\n\nmain.lua:3: error loading module 'broken' from file 'lib/broken.lua':\n\t"
            "lib/broken.lua:1: unexpected symbol near '='");
  // pcall calls module straight from C, so there is no Lua function whose environment it could
  // set, and no file and line to put before the message.
  EXPECT_EQ(RunScript("#!qzlua base package\nQZ_MsgBox(select(2, pcall(module, 'x')))"),
            "'module' not called from a Lua function");
}

// Ten thousand templates are looked through, each file once; one refused among them is
// refused before any file is looked for.
TEST_F(RequireTest, APathOfTenThousandTemplatesIsAClearError) {
  const std::string head = "Lua runtime error!\n\nmain.lua:3: module 'nope' not found:\n\tno field package.preload['nope']"
                           "\n\tno file 'lib/nope.lua'\n\tno file 'lib/nope.lua'";
  // Repeats the first template with its ';' ten thousand times. Only the start of the very long
  // message is compared; its two equal lines show that repeated templates are still listed one by
  // one.
  EXPECT_EQ(RunScript("#!qzlua string package\n"
                      "package.path = (package.path:gsub(';.*', '') .. ';'):rep(10000)\n"
                      "require 'nope'").substr(0, head.size()), head);
  // The bad template comes last, yet the message has no "no file" lines, so the whole path was
  // checked before the search began.
  EXPECT_EQ(RunScript("#!qzlua string package\n"
                      "package.path = (package.path:gsub(';.*', '') .. ';'):rep(10000) .. 'x/?.lua'\n"
                      "require 'nope'"),
            "Lua runtime error!\n\nmain.lua:3: package.path's template 'x/?.lua' is refused: it is outside the script "
            "folder's lib\\ (lib/)");
}

TEST_F(RequireTest, AFailureInAModuleNamesTheModulesFile) {
  Module("fails.lua", "local function check() error('inside') end\ncheck()");
  EXPECT_EQ(RunScript("#!qzlua base package\nrequire 'fails'"), "Lua runtime error!\n\nlib/fails.lua:1: inside");
  // Stops the test here if nothing was logged, since indexing an empty list below would be
  // undefined. The debug line carries the full path where the box shows the short one.
  ASSERT_FALSE(DebugLines().empty());
  EXPECT_EQ(DebugLines()[0], folder.PathOf("lib/fails.lua") + ":1: inside");
}

// Lua's own chunk names would cut a long path to its last bytes after "...".
TEST_F(RequireTest, ACaughtMessageNamesTheFileWhole) {
  // At 120 characters the folder name alone exceeds the 60 bytes that stock Lua 5.1 allows for a
  // chunk name in messages. The error is caught and shown by the script itself, so its path is the
  // full one.
  const std::string deep = std::string(120, 'd');
  std::filesystem::create_directories(folder.PathOf("lib/" + deep));
  Module(deep + "/m.lua", "local t = nil\nreturn t.x");
  EXPECT_EQ(RunScript("#!qzlua base package\nlocal ok, message = pcall(require, '" + deep + ".m')\nQZ_MsgBox(message)"),
            folder.PathOf("lib/" + deep + "/m.lua") + ":2: attempt to index local 't' (a nil value)");
}

}  // namespace
}  // namespace qz
