// The editor library against the nine functions in the stand-in host's real windows: a
// 10,000-line document trimmed one QZ_SetEditLine per line and with qz.text and one
// qz.replace, and a call of qz.selection against one of QZ_GetCursorPos, which sends the
// same GETSEL. Each pair takes turns, the one that goes first changing each repetition.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/wine/probe.h"
#include "host/edit_range.h"
#include "host/editor.h"
#include "lauxlib.h"
#include "script/engine/binding.h"
#include "script/engine/script_memory.h"
#include "script/functions/constants.h"
#include "script/functions/script_functions.h"
#include "script/libraries/libraries.h"

namespace probe {
namespace {

constexpr int kLines = 10000;
constexpr int kTrimRepetitions = 5;
constexpr int kCallRepetitions = 15;
constexpr int kBatchesPerRepetition = 10;
constexpr int kCallsPerBatch = 50;

const char kPerLine[] = R"(
for line = 0, 9999 do
  local text = QZ_GetEditLine(line)
  local trimmed = text:gsub("[ \t]+$", "")
  if trimmed ~= text then QZ_SetEditLine(trimmed, line) end
end)";
const char kWhole[] = R"(
local trimmed = qz.text():gsub("[ \t]+\r\n", "\r\n"):gsub("[ \t]+$", "")
qz.replace(trimmed, 0, 0, 2147483647, 2147483647))";
const char kSelections[] = "for i = 1, 50 do qz.selection() end";
const char kCursorPositions[] = "for i = 1, 50 do QZ_GetCursorPos() end";

std::string Document(const char* ending) {
  std::string text;
  for (int i = 0; i < kLines; ++i)
    text += (i ? "\r\n" : "") + std::string("    local value") + std::to_string(i) + " = compute(" +
            std::to_string(i) + ")" + ending;
  return text;
}

std::string DocumentText() {
  std::string text;
  for (std::int32_t line = 0, count = qz::EditorGetLineCount(); line < count; ++line)
    text += (line ? "\r\n" : "") + std::string(qz::EditorGetLine(line));
  return text;
}

void SetDocument(const std::string& text) {
  qz::EditorReplaceText(qz::EditRange{0, 0, INT32_MAX, INT32_MAX, 0}, text.c_str());
}

int OpenLibraries(lua_State* L) {
  qz::OpenScriptLibraries(L, {"string", "qz"});
  qz::InstallConstantTables(L);
  qz::InstallScriptFunctions(L);
  return 0;
}

// A trim from the untrimmed document; -1 when the result is not the trimmed one.
double TrimMs(lua_State* L, const char* chunk, const std::string& untrimmed,
              const std::string& trimmed) {
  SetDocument(untrimmed);
  double ms = RunMs(L, chunk);
  return DocumentText() == trimmed ? ms : -1;
}

}  // namespace

double RunMs(lua_State* L, const char* chunk) {
  if (luaL_loadstring(L, chunk)) return -1;
  long long start = Clock();
  int status = lua_pcall(L, 0, 0, 0);
  double ms = Microseconds(start, Clock()) / 1000;
  if (status) lua_pop(L, 1);
  return status ? -1 : ms;
}

void MeasureQz() {
  qz::ScriptMemory memory;
  lua_State* L = memory.NewState();
  if (lua_cpcall(L, OpenLibraries, nullptr)) return Report("fail qz libraries");
  std::string original = DocumentText();
  const std::string untrimmed = Document(" \t  "), trimmed = Document("");
  InTurns(kTrimRepetitions, 1, "trim perline=%.2f whole=%.2f", [&](bool perLine) {
    return TrimMs(L, perLine ? kPerLine : kWhole, untrimmed, trimmed);
  });
  SetDocument(original);
  InTurns(kCallRepetitions, kBatchesPerRepetition, "selection qz=%.3f cursorpos=%.3f", [&](bool qz) {
    return RunMs(L, qz ? kSelections : kCursorPositions) * 1000 / kCallsPerBatch;
  });
  lua_close(L);
}

}  // namespace probe
