#include "script/engine/script_loader.h"

#include <algorithm>
#include <cstdio>

#include "lauxlib.h"
#include "platform/system.h"
#include "script/engine/device_names.h"

namespace qz {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kLibraryLine[] = "#!qzlua";
constexpr std::size_t kMarkSize = sizeof kLibraryLine - 1;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The file, read as bytes through the system: Lua's lexer takes CR LF itself, and a
// Ctrl-Z (0x1A) byte is text like any other. The first line and the chunk's first byte
// are looked at before Lua reads the rest. Nothing is copied to the C++ heap: this runs
// inside a protected call, where no C++ exception may start.
struct ScriptFile {
  sys::File file = sys::kInvalidFile;
  bool failed = false;  // a read went wrong
  char ahead[4];        // given to Lua before the rest of the file
  std::size_t aheadSize = 0;
  bool aheadGiven = false;
  char buffer[LUAL_BUFFERSIZE];
  std::size_t at = 0, size = 0;  // the bytes of buffer not yet taken

  ~ScriptFile() {
    if (file != sys::kInvalidFile) sys::CloseFile(file);
  }
  bool Fill() {
    at = size = 0;
    if (!failed && !sys::ReadFile(file, buffer, sizeof buffer, &size)) failed = true;
    return size > 0;
  }
  int Next() {
    if (at == size && !Fill()) return EOF;
    return static_cast<unsigned char>(buffer[at++]);
  }
  void TakeAhead() {
    int c = Next();
    if (c != EOF) ahead[aheadSize++] = static_cast<char>(c);
  }

  // Reads up to three bytes: none are kept after a byte-order mark, else what was read of the start.
  void SkipByteOrderMark() {
    for (int c; aheadSize < 3 && (c = Next()) != EOF;) {
      char byte = static_cast<char>(c);
      ahead[aheadSize++] = byte;
      if (byte != kByteOrderMark[aheadSize - 1]) return;
    }
    if (aheadSize == 3) aheadSize = 0;
  }

  // The rest of the first line, which started with '#', its line break read but not kept:
  // pushed, in Lua's heap, when it is a `#!qzlua` line; the empty text for any other, of
  // which nothing is kept but its mark's length.
  void PushLibraryLine(lua_State* L) {
    char mark[kMarkSize + 1] = {'#'};  // the mark and the byte after it
    std::size_t length = 1;
    int c = 0;
    while (length < sizeof mark && (c = Next()) != EOF && c != '\n') mark[length++] = static_cast<char>(c);
    bool ended = length < sizeof mark;  // the line ended within the mark
    if (!IsLibraryLine(std::string_view(mark, length))) {
      if (!ended) SkipLine();
      lua_pushliteral(L, "");
      return;
    }
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    luaL_addlstring(&line, mark, length);
    while (!ended && (c = Next()) != EOF && c != '\n') luaL_addchar(&line, static_cast<char>(c));
    luaL_pushresult(&line);
  }
  void SkipLine() {
    for (int c; (c = Next()) != EOF && c != '\n';) {
    }
  }
};

const char* ReadScript(lua_State*, void* data, size_t* size) {
  auto* script = static_cast<ScriptFile*>(data);
  if (!script->aheadGiven) {
    script->aheadGiven = true;
    *size = script->aheadSize;
    if (*size) return script->ahead;
  }
  if (script->at == script->size && !script->Fill()) return nullptr;
  const char* rest = script->buffer + script->at;
  *size = script->size - script->at;
  script->at = script->size;
  return rest;
}

int FileError(lua_State* L, const char* what, const std::string& path, const char* why = "") {
  lua_pushfstring(L, "cannot %s %s%s", what, path.c_str(), why);
  return LUA_ERRFILE;
}

// A failure after the library line was pushed: only the message stays.
int Failed(lua_State* L, bool linePushed, int status) {
  if (linePushed) lua_remove(L, -2);
  return status;
}

}  // namespace

const char kPrecompiledRefused[] = "precompiled chunks are not loaded";

bool IsPrecompiled(const char* bytes, std::size_t size) { return size > 0 && bytes[0] == LUA_SIGNATURE[0]; }

bool IsLibraryLine(std::string_view line) {
  if (line.compare(0, kMarkSize, kLibraryLine) != 0) return false;
  return line.size() == kMarkSize || IsBlank(line[kMarkSize]);  // "#!qzluax" is a comment
}

std::string_view NextLibraryWord(std::string_view line, std::size_t* at) {
  std::size_t start = std::max(*at, kMarkSize);
  while (start < line.size() && IsBlank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  *at = end;
  return start < line.size() ? line.substr(start, end - start) : std::string_view();
}

bool ReadLibraryLine(std::string_view line, std::vector<std::string>* names) {
  if (!IsLibraryLine(line)) return false;
  names->clear();
  std::size_t at = 0;
  for (std::string_view word; !(word = NextLibraryWord(line, &at)).empty();) names->emplace_back(word);
  return true;
}

int LoadScript(lua_State* L, const std::string& path, std::string_view* libraryLine) {
  // A name such as aux.lua or com1.lua opens a device, whose read may never end: refused by
  // its name, and by the handle of what opened.
  if (PathNamesDevice(path)) return FileError(L, "open", path, ": not a file on disk");
  ScriptFile script;
  script.file = sys::OpenFileToRead(path.c_str());
  if (script.file == sys::kInvalidFile) return FileError(L, "open", path);
  if (!sys::IsDiskFile(script.file)) return FileError(L, "open", path, ": not a file on disk");

  script.SkipByteOrderMark();
  if (script.aheadSize == 0) script.TakeAhead();
  bool firstLineSkipped = script.aheadSize == 1 && script.ahead[0] == '#';
  if (firstLineSkipped) {
    if (libraryLine) script.PushLibraryLine(L);
    else script.SkipLine();
    script.aheadSize = 0;
    script.ahead[script.aheadSize++] = '\n';  // the skipped line still counts
    script.TakeAhead();
  } else if (libraryLine) {
    lua_pushliteral(L, "");
  }
  bool linePushed = libraryLine != nullptr;
  if (script.failed) return Failed(L, linePushed, FileError(L, "read", path));
  const std::size_t chunkAt = firstLineSkipped ? 1 : 0;
  if (IsPrecompiled(script.ahead + chunkAt, script.aheadSize - chunkAt)) {
    lua_pushfstring(L, "%s: %s", path.c_str(), kPrecompiledRefused);
    return Failed(L, linePushed, LUA_ERRSYNTAX);
  }

  lua_pushfstring(L, "@%s", path.c_str());
  int status = lua_load(L, ReadScript, &script, lua_tostring(L, -1));
  lua_remove(L, -2);  // the chunk's name
  if (script.failed) {
    lua_pop(L, 1);
    return Failed(L, linePushed, FileError(L, "read", path));
  }
  if (status != 0) return Failed(L, linePushed, status);
  if (libraryLine) {
    std::size_t size = 0;
    const char* text = lua_tolstring(L, -2, &size);
    *libraryLine = std::string_view(text, size);
  }
  return status;
}

}  // namespace qz
