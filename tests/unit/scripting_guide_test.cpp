// docs/scripting.md against the code: its contents list its headings, its
// constant tables are ConstantData and mark what the stand-in host carries out, it has a
// section for every script function
// and a row for every library, its Lua examples compile as scripts do, with the libraries they ask for, and its
// failing script writes the debug lines it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/messages.h"
#include "lauxlib.h"
#include "plugin/runner.h"
#include "script/engine/binding.h"
#include "script/engine/script_loader.h"
#include "script/functions/constants.h"
#include "script/functions/script_functions.h"
#include "script/functions/system_messages.h"
#include "script/libraries/libraries.h"
#include "script/libraries/qz_library.h"
#include "script/libraries/sendable_messages.h"
#include "standin/model/editor_commands.h"
#include "standin/model/editor_messages.h"
#include "tests/fake/fake_host.h"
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
  const std::regex row("^\\| `([A-Z][A-Z0-9]*)` \\| ([0-9]+) \\|( [a-z ]+ \\|)?$");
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
  for (const luaL_Reg* f = kScriptFunctions; f->name; ++f) {
    std::string heading = std::string("### `") + f->name + "`";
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
  EXPECT_EQ(documented, ScriptWordNames());
}

// The lines of a section, from its heading up to the next heading of its level or above.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& heading) {
  auto at = std::find(lines.begin(), lines.end(), heading);
  std::vector<std::string> section;
  if (at == lines.end()) return section;
  std::string level = heading.substr(0, heading.find(' ') + 1);
  for (++at; at != lines.end() && at->rfind(level, 0) != 0; ++at) section.push_back(*at);
  return section;
}

TEST(ScriptingGuide, ListsTheQzFunctionsOnceInTheirOrder) {
  std::vector<std::string> section = Section(GuideLines(), "## The editor library: `qz`");
  const std::regex row("^\\| `qz\\.([a-z]+)` \\| .*");
  std::vector<std::string> documented, expected;
  for (const std::string& line : section) {
    std::smatch m;
    if (std::regex_match(line, m, row)) documented.push_back(m[1]);
  }
  for (const luaL_Reg* f = kQzFunctions; f->name; ++f) expected.push_back(f->name);
  EXPECT_EQ(documented, expected);
}

// The lines of a section after the one that holds `lead`, up to the next empty line, as one.
std::string ListAfter(const std::string& heading, const std::string& lead) {
  std::vector<std::string> section = Section(GuideLines(), heading);
  auto start = std::find_if(section.begin(), section.end(),
                            [&](const std::string& line) { return line.find(lead) != std::string::npos; });
  std::string list;
  if (start == section.end()) return list;
  for (auto line = start + 1; line != section.end() && !line->empty(); ++line) list += *line + " ";
  return list;
}

// Each match of the pattern in the text, its groups joined by blanks.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m) {
    std::string groups;
    for (std::size_t i = 1; i < m->size(); ++i) groups += (i > 1 ? " " : "") + (*m)[i].str();
    found.push_back(groups);
  }
  return found;
}

TEST(ScriptingGuide, NamesTheMessagesThatQzSendSends) {
  std::string list = ListAfter("### `_QZM`: messages of the editor control",
                               "These are the messages that `qz.send` sends:");
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < kSendableMessageCount; ++i) expected.push_back(kSendableMessages[i].name);
  EXPECT_EQ(Matches(list, std::regex("`([A-Z]+)`")), expected);
}

TEST(ScriptingGuide, NamesTheSystemMessagesThatSendMexSends) {
  std::string list = ListAfter("### `QZ_SendMex`", "These are the system messages");
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < kSendableSystemMessageCount; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "0x%04X", kSendableSystemMessages[i].number);
    expected.push_back(std::string(kSendableSystemMessages[i].name) + " " + number);
  }
  EXPECT_EQ(Matches(list, std::regex("`(WM_[A-Z]+)` \\((0x[0-9A-F]{4})\\)")), expected);
}

// The last column of _QZC's table says what the stand-in host does with the command.
TEST(ScriptingGuide, MarksTheCommandsThatTheStandInCarriesOut) {
  std::vector<std::string> section = Section(GuideLines(), "### `_QZC`: editor commands");
  const std::regex row("^\\| `([A-Z][A-Z0-9]*)` \\| ([0-9]+) \\| ([a-z ]+) \\|$");
  int rows = 0;
  for (const std::string& line : section) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    ++rows;
    const qzhost::CommandRow* command = qzhost::FindCommand(std::stoul(m[2]));
    ASSERT_NE(command, nullptr) << line;
    EXPECT_EQ(m[1].str(), command->name);
    const char* mark = command->kind == qzhost::CommandKind::kDialog ? "its own dialog"
                       : command->kind == qzhost::CommandKind::kNone ? "no" : "yes";
    EXPECT_EQ(m[3].str(), mark) << line;
  }
  EXPECT_EQ(rows, 119);
}

// The messages that the stand-in's model answers, but SETSEL, whose range qz.send cannot pass.
TEST(ScriptingGuide, NamesTheMessagesThatTheStandInAnswers) {
  std::vector<std::string> section = Section(GuideLines(), "### `_QZM`: messages of the editor control");
  std::string paragraph;
  for (const std::string& line : section) {
    if (line.rfind("The stand-in host answers", 0) == 0 || !paragraph.empty()) paragraph += line + " ";
    if (!paragraph.empty() && line.empty()) break;
  }
  ASSERT_FALSE(paragraph.empty());
  paragraph = paragraph.substr(0, paragraph.find("the others give 0 there"));
  std::vector<std::string> documented, expected;
  const std::regex name("`([A-Z]+)`");
  for (std::sregex_iterator m(paragraph.begin(), paragraph.end(), name), end; m != end; ++m) documented.push_back((*m)[1]);
  for (std::size_t i = 0; i < kSendableMessageCount; ++i)
    if (qzhost::TextMessageName(kSendableMessages[i].number)) expected.push_back(kSendableMessages[i].name);
  EXPECT_EQ(documented, expected);
  for (unsigned number = 0; number < 6000; ++number) {  // and none that qz.send refuses
    if (qzhost::TextMessageName(number) && number != SETSEL) {
      EXPECT_TRUE(IsSendableMessage(number)) << number;
    }
  }
}

// The anchor a heading gets, on the web and in the zip's page: small letters, no
// punctuation but '-' and '_', a '-' for each run of blanks.
std::string Anchor(const std::string& title) {
  std::string anchor;
  for (unsigned char c : title) {
    if (std::isalnum(c) || c == '_' || c == '-') anchor += static_cast<char>(std::tolower(c));
    else if (c == ' ' && !anchor.empty() && anchor.back() != '-') anchor += '-';
  }
  return anchor;
}

TEST(ScriptingGuide, ContentsListEveryHeadingInOrder) {
  std::vector<std::string> lines = GuideLines();
  auto at = std::find(lines.begin(), lines.end(), "## Contents");
  ASSERT_NE(at, lines.end());
  std::vector<std::string> listed, headings;
  auto line = at + 1;
  for (; line != lines.end() && (line->empty() || line->find("- [") != std::string::npos); ++line)
    if (!line->empty()) listed.push_back(*line);
  const std::regex heading("^(##+) (.*)$");
  for (; line != lines.end(); ++line) {
    std::smatch m;
    if (!std::regex_match(*line, m, heading)) continue;
    std::string indent((m[1].length() - 2) * 2, ' ');
    headings.push_back(indent + "- [" + m[2].str() + "](#" + Anchor(m[2].str()) + ")");
  }
  EXPECT_EQ(listed, headings);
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

// Each recipe runs as a chosen script runs, over a document of eight lines, with nobody to
// answer: each box gives OK and each dialog nil at once, which a recipe must take in its
// stride. A block that the line before names as a module ("`lib\lines.lua`:") is written
// there instead, for the recipe that requires it. Only the failing script fails.
TEST(ScriptingGuide, TheRecipesRun) {
  std::vector<std::string> lines = GuideLines();
  test::ScratchFolder folder;
  std::filesystem::create_directories(folder.PathOf("lib"));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.PathOf(""));  // where a recipe's files go
  const std::regex module("^.*`lib\\\\([a-z_]+)\\.lua`:$");
  std::string section, previous;
  int ran = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("## ", 0) == 0) section = lines[i];
    if (lines[i] != "```lua") {
      if (!lines[i].empty()) previous = lines[i];
      continue;
    }
    std::string chunk;
    while (++i < lines.size() && lines[i] != "```") chunk += lines[i] + "\n";
    std::smatch named;
    if (std::regex_match(previous, named, module)) {
      folder.Write("lib/" + named[1].str() + ".lua", chunk);
      continue;
    }
    SCOPED_TRACE(section + "\n" + chunk);
    fake::HostGuard host;
    host->AddDocument("line 0\r\nline 1\r\nline 2\r\nline 3\r\nTODO 4\r\nline 5\r\nline 6\r\nline 7");
    ScriptRunner(folder.Write("recipe.lua", chunk));
    ++ran;
    std::vector<std::string> failures;
    for (const fake::ShownBox& box : host->boxes)
      if (box.caption == "Lua script interface") failures.push_back(box.text);
    if (section == "## When a script fails") EXPECT_EQ(failures.size(), 1u);
    else EXPECT_TRUE(failures.empty()) << failures[0];
  }
  std::filesystem::current_path(before);
  EXPECT_GT(ran, 20);
}

// The lines of the first block of the given kind after line `from`, and the line after it.
std::vector<std::string> Block(const std::vector<std::string>& lines, const std::string& kind,
                               std::size_t* from) {
  std::vector<std::string> block;
  std::size_t i = *from;
  while (i < lines.size() && lines[i] != "```" + kind) ++i;
  while (++i < lines.size() && lines[i] != "```") block.push_back(lines[i]);
  *from = i;
  return block;
}

TEST(ScriptingGuide, TheFailingScriptWritesTheDebugLinesShown) {
  std::vector<std::string> lines = GuideLines();
  std::size_t at = std::find(lines.begin(), lines.end(), "## When a script fails") - lines.begin();
  ASSERT_LT(at, lines.size());
  std::string source;
  for (const std::string& line : Block(lines, "lua", &at)) source += line + "\n";
  std::vector<std::string> shown = Block(lines, "text", &at);
  ASSERT_FALSE(shown.empty());

  test::ScratchFolder folder;
  const std::string path = folder.Write("shout.lua", source);
  fake::HostGuard host;
  ScriptRunner(path);

  const std::string guidePath = "C:\\Program Files\\QZ\\plugins\\QZLuaScripts\\shout.lua";
  std::vector<std::string> written;
  for (std::string line : host->debugOutput) {
    for (std::size_t p; (p = line.find(path)) != std::string::npos;)
      line.replace(p, path.size(), guidePath);
    for (std::size_t p; (p = line.find('\t')) != std::string::npos;) line.replace(p, 1, "    ");
    written.push_back(line.substr(0, line.size() - 1));  // without its line break
  }
  EXPECT_EQ(written, shown);
  ASSERT_EQ(host->boxes.size(), 1u);
  EXPECT_EQ(host->boxes[0].text, "Lua runtime error!\n\nshout.lua:3: attempt to call global 'upper' (a nil value)");
}

}  // namespace
}  // namespace qz
