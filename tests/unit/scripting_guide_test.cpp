// docs/scripting.md against the code: its constant tables are ConstantData,
// it has a section for every script function and a row for every library, and
// its Lua examples compile as scripts do, with the libraries they ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "lauxlib.h"
#include "script/binding.h"
#include "script/constants.h"
#include "script/libraries.h"
#include "script/script_loader.h"
#include "tests/unit/lua_fixture.h"
#include "tests/unit/scratch_folder.h"

namespace qz {
namespace {

std::vector<std::string> GuideLines() {
  std::ifstream file(std::string(QZLUA_SOURCE_DIR) + "/docs/scripting.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// "P NAME 2524" for each constant row under the heading of its table, in order.
std::vector<std::string> DocumentedConstants(const std::vector<std::string>& lines) {
  const std::regex table("^#+ `_QZ([PCM])`.*");
  const std::regex row("^\\| `([A-Z][A-Z0-9]*)` \\| ([0-9]+) \\|$");
  std::vector<std::string> found;
  std::string kind;
  for (const std::string& line : lines) {
    std::smatch m;
    if (std::regex_match(line, m, table)) {
      kind = m[1];
    } else if (!line.empty() && line[0] == '#') {
      kind.clear();  // any other section ends the table
    } else if (!kind.empty() && std::regex_match(line, m, row)) {
      found.push_back(kind + " " + m[1].str() + " " + m[2].str());
    }
  }
  return found;
}

TEST(ScriptingGuide, ListsExactlyTheConstantsWithTheirValues) {
  std::vector<std::string> expected;
  for (const Constant& c : ConstantData) expected.push_back(std::string(c.kind) + " " + c.name + " " + c.value);
  std::vector<std::string> documented = DocumentedConstants(GuideLines());
  for (std::size_t i = 0; i < std::max(expected.size(), documented.size()); ++i) {
    ASSERT_EQ(i < documented.size() ? documented[i] : "(missing)",
              i < expected.size() ? expected[i] : "(extra)")
        << "row " << i << " of the guide's constant tables";
  }
}

TEST(ScriptingGuide, HasASectionForEachScriptFunction) {
  std::vector<std::string> lines = GuideLines();
  for (const ScriptFunction& f : kScriptFunctions) {
    std::string heading = std::string("### `") + f.name + "`";
    EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << heading;
  }
}

TEST(ScriptingGuide, HasARowForEachLibrary) {
  std::vector<std::string> lines = GuideLines();
  std::string documented;
  const std::regex row("^\\| `([a-z]+)` \\| .*");
  bool inSection = false;
  for (const std::string& line : lines) {
    std::smatch m;
    if (line.rfind("## ", 0) == 0) inSection = line == "## Lua's own libraries: `#!qzlua`";
    if (inSection && std::regex_match(line, m, row)) documented += (documented.empty() ? "" : " ") + m[1].str();
  }
  EXPECT_EQ(documented, ScriptLibraryNames());
}

// Each example is loaded from a file, as a script is, so that a #!qzlua line counts.
TEST(ScriptingGuide, LuaExamplesCompile) {
  std::vector<std::string> lines = GuideLines();
  test::ScratchFolder folder;
  int blocks = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "```lua") continue;
    std::string chunk;
    while (++i < lines.size() && lines[i] != "```") chunk += lines[i] + "\n";
    ++blocks;
    SCOPED_TRACE(chunk);
    test::LuaState lua;
    EXPECT_EQ(LoadScript(lua, folder.Write("example.lua", chunk)), 0) << lua_tostring(lua, -1);
  }
  EXPECT_GT(blocks, 0) << "no ```lua blocks found";
}

}  // namespace
}  // namespace qz
