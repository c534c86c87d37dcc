/*
 * Writes small scripts to a scratch folder, hands them to the loader and checks the result code,
 * the message and the globals they leave. Tests that care about a script's outcome go through Run,
 * which replaces path_, lua_ and message_, so the checks after it speak of the latest run alone.
 * Tests of files that will not open call LoadScript directly and look at its Lua stack. What a
 * user would see is tested through ScriptRunner, by reading the boxes that the fake host recorded.
 */
#include "script/engine/script_loader.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "lauxlib.h"
#include "plugin/runner.h"
#include "script/engine/binding.h"
#include "script/functions/constants.h"
#include "script/functions/script_functions.h"
#include "script/libraries/libraries.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/lua_fixture.h"
#include "tests/unit/scratch_folder.h"

namespace qz {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using test::LuaState;

TEST(ReadLibraryLine, NamesAfterTheMark) {
  struct {
    const char* line;
    bool isLibraryLine;
    std::vector<std::string> names;
  } cases[] = {
      {"#!qzlua", true, {}},
      {"#!qzlua base string table math", true, {"base", "string", "table", "math"}},
      {"#!qzlua  string\t math \r", true, {"string", "math"}},
      {"#!qzlua io", true, {"io"}},  // a line all the same: the loader refuses the name
      {"#!qzluax string", false, {}},
      {"#! qzlua string", false, {}},
      {"#!/usr/bin/lua", false, {}},
      {"-- #!qzlua string", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Starts with an entry in it, so that a bare "#!qzlua" passes only if the call empties the
    // list. What happens to the list when the line is no library line is left unchecked.
    std::vector<std::string> names{"left over"};
    EXPECT_EQ(ReadLibraryLine(c.line, &names), c.isLibraryLine);
    if (c.isLibraryLine) {
      EXPECT_EQ(names, c.names);
    }
  }
}

// A native chunk as luac would write it: refused though Lua itself would take it.
std::string PrecompiledChunk() {
  LuaState L;
  const char source[] = "x = 1";
  // The size leaves out the literal's closing NUL, which would otherwise be part of the source.
  // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that gives a
  // value.
  EXPECT_EQ(luaL_loadbuffer(L, source, sizeof source - 1, "=chunk"), 0);
  std::string bytes;
  // lua_dump hands over the chunk in pieces, so the writer appends; its 0 tells Lua to go on, and
  // anything else would stop the dump.
  lua_dump(L, [](lua_State*, const void* p, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
    return 0;
  }, &bytes);
  return bytes;
}

const std::string kBom = "\xEF\xBB\xBF";

class ScriptLoaderTest : public ::testing::Test {
 protected:
  // The counter gives each file its own name (script1.lua, script2.lua and so on), so a test that
  // loops over cases never runs over an earlier case's file.
  std::string Script(const std::string& bytes) {
    return folder_.Write("script" + std::to_string(++scripts_) + ".lua", bytes);
  }

  // Runs the file as the runner does, in a fresh state kept to look at; gives
  // the result code, and Lua's message in message_.
  int Run(const std::string& bytes) {
    path_ = Script(bytes);
    // A new state for each run, so globals and opened libraries cannot carry over from one case to
    // the next. The old state closes here, which ends the life of any string pointer taken from
    // it.
    lua_ = std::make_unique<LuaState>();
    InstallConstantTables(*lua_);
    InstallScriptFunctions(*lua_);
    int code = RunFile(*lua_, path_, 0, OpenScriptWords);
    // Copied into a std::string because Lua's text lasts only as long as its state. lua_isstring
    // also accepts a number, and a top value that is neither leaves the message empty.
    message_ = lua_isstring(*lua_, -1) ? lua_tostring(*lua_, -1) : "";
    return code;
  }

  // Walks the globals table of the last run's state. The value is popped and the key left in
  // place, as lua_next needs it to find the next entry. The keys must be strings: lua_tostring
  // would turn a number key into a string in the stack and so upset the walk.
  std::vector<std::string> Globals() {
    std::vector<std::string> names;
    lua_pushnil(*lua_);
    while (lua_next(*lua_, LUA_GLOBALSINDEX)) {
      lua_pop(*lua_, 1);
      names.push_back(lua_tostring(*lua_, -1));
    }
    return names;
  }

  // Declared before lua_, so it is built first and destroyed last: the Lua state still has its
  // host while it closes.
  fake::HostGuard host;
  test::ScratchFolder folder_;
  int scripts_ = 0;
  std::unique_ptr<LuaState> lua_;
  std::string path_, message_;
};

// Without base, a failed check calls the missing `error`: a run error all the same.
TEST_F(ScriptLoaderTest, TheLibraryLineOpensWhatItNames) {
  struct {
    const char* source;
    int code;
  } cases[] = {
      {"#!qzlua base\nassert(print and pairs and coroutine and not string)", kRunOk},
      {"#!qzlua string\nif ('ab'):upper() ~= 'AB' or print or table then error() end", kRunOk},
      {"#!qzlua table\r\nlocal t = {2, 1} table.sort(t) if t[1] ~= 1 or math then error() end", kRunOk},
      {"#!qzlua math\nif math.floor(1.5) ~= 1 or string then error() end", kRunOk},
      {"#!qzlua base string table math\nassert(print and string and table and math)", kRunOk},
      {"#!qzlua\nif print or string or table or math then error() end", kRunOk},
      {"#!/usr/bin/lua\nif print or string then error() end", kRunOk},
      {"\n#!qzlua string\nx = string.upper('a')", kSyntaxError},  // only on the first line
      {"-- #!qzlua string\nx = string.upper('a')", kRunError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Run(c.source), c.code) << message_;
  }
}

TEST_F(ScriptLoaderTest, WithoutTheLineTheGlobalsAreTheTablesAndTheFunctions) {
  // Assigning nil to a global that does not exist adds no entry, so the scripts themselves leave
  // nothing in the list. Base would show up here too, by names such as _G and print.
  for (const char* source : {"x = nil", "#!/usr/bin/lua\nx = nil", "#!qzlua\nx = nil", "#!qzluax string\nx = nil"}) {
    SCOPED_TRACE(source);
    ASSERT_EQ(Run(source), kRunOk) << message_;
    EXPECT_THAT(Globals(), ::testing::UnorderedElementsAre(
                               "_QZP", "_QZC", "_QZM", "QZ_SendMex", "QZ_ExeCmd", "QZ_Type", "QZ_SetEditLine",
                               "QZ_GetEditLine", "QZ_GetCursorPos", "QZ_SetClipboard", "QZ_GetClipboard", "QZ_MsgBox"));
  }
}

TEST_F(ScriptLoaderTest, AnUnknownNameIsASyntaxErrorThatNamesIt) {
  struct {
    const char* source;
    const char* word;
  } cases[] = {{"#!qzlua lib\nx = 1", "lib"}, {"#!qzlua string Debug\r\nx = 1", "Debug"}, {"#!qzlua String\n", "String"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Run(c.source), kSyntaxError);
    EXPECT_EQ(message_, path_ + ":1: unknown library '" + c.word +
                            "' on the #!qzlua line (known: base string table math package os io debug qz console all)");
    // In the second case the good name `string` stands before the bad one, so this holds only if
    // every name is checked before the first library opens. The cases also show that case counts:
    // "Debug" is refused though "debug" is known.
    lua_getglobal(*lua_, "string");
    EXPECT_TRUE(lua_isnil(*lua_, -1)) << "a library opened before the refusal";
  }
}

TEST_F(ScriptLoaderTest, AByteOrderMarkIsSkippedAndNothingElse) {
  struct {
    std::string bytes;
    int code;
  } cases[] = {
      {kBom + "x = 1", kRunOk},
      {kBom + "#!qzlua string\nx = string.rep('a', 2)", kRunOk},
      {kBom + "-- only a comment", kRunOk},
      {kBom, kRunOk},
      {kBom + kBom + "x = 1", kSyntaxError},  // one mark only
      {"\xEF\xBBx = 1", kSyntaxError},
      {"\xEFx = 1", kSyntaxError},
      {"x = '" + kBom + "' if #x ~= 3 then error() end", kRunOk},
  };
  // Each refused case leaves stray bytes at the start of the text, which Lua cannot parse. The
  // last case has the mark inside a string, where it must stay whole: its length is 3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Run(c.bytes), c.code) << message_;
  }
}

TEST_F(ScriptLoaderTest, APrecompiledChunkIsRefusedWhereverItStarts) {
  const std::string chunk = PrecompiledChunk();
  ASSERT_EQ(chunk[0], '\x1b');
  // Shows that the chunk is sound and Lua would load it even behind a '#' line, so the refusals
  // below come from the loader's own check and not from a broken chunk.
  ASSERT_EQ(luaL_loadfile(LuaState(), Script("#!lua\n" + chunk).c_str()), 0) << "Lua itself takes it";
  for (const std::string& bytes : {chunk, kBom + chunk, "#!lua\n" + chunk, "#!qzlua base\r\n" + chunk,
                                   kBom + "#\n" + chunk, std::string("\x1b")}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(Run(bytes), kSyntaxError);
    EXPECT_EQ(message_, path_ + ": precompiled chunks are not loaded");
    // The chunk would set x to 1, so nil here means that it never ran.
    lua_getglobal(*lua_, "x");
    EXPECT_TRUE(lua_isnil(*lua_, -1));
  }
  EXPECT_EQ(Run("x = 1 --\x1b"), kRunOk) << "an ESC later is just a byte of the text";
}

TEST_F(ScriptLoaderTest, RefusalsShowTheSyntaxErrorBox) {
  for (const std::string& bytes : {std::string("#!qzlua lfs\nx = 1"), PrecompiledChunk(), kBom + PrecompiledChunk()}) {
    SCOPED_TRACE(bytes);
    // Drops the box of the case before, so that the count below is of this run alone.
    host->boxes.clear();
    ScriptRunner(Script(bytes));
    ASSERT_EQ(host->boxes.size(), 1u);
    EXPECT_THAT(host->boxes[0].text, StartsWith("Lua syntax error!\n\n"));
  }
}

TEST_F(ScriptLoaderTest, MessagesGiveThePathAndTheFileLine) {
  struct {
    std::string bytes;
    int code;
    const char* where;  // after the path
  } cases[] = {
      {"x = = 1", kSyntaxError, ":1:"},
      {kBom + "\n\nlocal t = nil; t.x = 1", kRunError, ":3: attempt to index local 't' (a nil value)"},
      {"#!qzlua base\n\nerror('here')", kRunError, ":3: here"},
      {"#!qzlua string\r\nx = = 1", kSyntaxError, ":2:"},
      {kBom + "# a comment\r\n\r\nupper('a')", kRunError, ":3: attempt to call global 'upper' (a nil value)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Run(c.bytes), c.code);
    EXPECT_THAT(message_, StartsWith(path_ + c.where));
  }
}

TEST_F(ScriptLoaderTest, AFileThatCannotBeOpenedIsAFileError) {
  LuaState L;
  std::string gone = folder_.PathOf("gone.lua");
  EXPECT_EQ(LoadScript(L, gone), LUA_ERRFILE);
  EXPECT_EQ(std::string(lua_tostring(L, -1)), "cannot open " + gone);
  // The message is the one value left on the stack, with no half-loaded chunk beneath it.
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(fake::OpenFiles(), 0u);
}

// What a name like aux.lua or com1.lua opens under Windows: a device, whose read may block
// or never end. Here, things that open but are no regular file stand for one.
TEST_F(ScriptLoaderTest, ADeviceIsRefusedBeforeAnythingIsRead) {
  std::string fifo = folder_.PathOf("com1.lua");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // no writer: a read would wait for ever
  // A pipe, a device that gives zeros without end, and a folder: each exists, so the refusal must
  // rest on the kind of file and not on a failed lookup.
  for (const std::string& path : {fifo, std::string("/dev/zero"), folder_.PathOf(".")}) {
    SCOPED_TRACE(path);
    LuaState L;
    EXPECT_EQ(LoadScript(L, path), LUA_ERRFILE);
    EXPECT_EQ(std::string(lua_tostring(L, -1)), "cannot open " + path + ": not a file on disk");
    EXPECT_EQ(fake::OpenFiles(), 0u);
  }
  host->boxes.clear();
  ScriptRunner(fifo);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Unable to execute script:\r" + fifo + "!\n\ncannot open com1.lua: not a file on disk");
}

// The file is read as bytes: a Ctrl-Z ends nothing, and CR LF counts one line, as Lua reads it.
TEST_F(ScriptLoaderTest, EveryByteOfTheFileReachesLua) {
  struct {
    std::string bytes;
    int code;
    const char* where;  // of the error, after the path
  } cases[] = {
      {"#!qzlua base\nx = 1 -- \x1A\nerror('after the byte')", kRunError, ":3: after the byte"},
      {"#!qzlua base\r\nx = '\x1A'\r\n\r\nerror(#x)", kRunError, ":4: 1"},
      {"#!qzlua base\r\nx = [[a\r\nb]]\r\nerror(#x)", kRunError, ":4: 3"},
      {"x = 1\r\n\x1A = 2", kSyntaxError, ":2:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Run(c.bytes), c.code);
    EXPECT_THAT(message_, StartsWith(path_ + c.where));
  }
}

TEST_F(ScriptLoaderTest, AnEmptyFileIsAnEmptyChunk) {
  EXPECT_EQ(Run(""), kRunOk);
  EXPECT_EQ(Run("#"), kRunOk);
  // No line break ends the library line here, and the library must open even so.
  EXPECT_EQ(Run("#!qzlua base"), kRunOk);
  lua_getglobal(*lua_, "print");
  EXPECT_TRUE(lua_isfunction(*lua_, -1));
}

}  // namespace
}  // namespace qz
