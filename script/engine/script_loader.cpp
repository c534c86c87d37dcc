#include "script/engine/script_loader.h"

#include <cstdio>

#include "lauxlib.h"
#include "platform/system.h"

namespace qz {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kLibraryLine[] = "#!qzlua";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The file, read as bytes through the system: Lua's lexer takes CR LF itself, and a
// Ctrl-Z (0x1A) byte is text like any other. The first line and the chunk's first byte
// are looked at before Lua reads the rest.
struct ScriptFile {
  sys::File file = sys::kInvalidFile;
  bool failed = false;  // a read went wrong
  std::string ahead;    // given to Lua before the rest of the file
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
  std::string Take() {
    int c = Next();
    return c == EOF ? std::string() : std::string(1, static_cast<char>(c));
  }

  // Up to three bytes: empty after a byte-order mark, else what was read of the start.
  std::string SkipByteOrderMark() {
    std::string start;
    for (int c; start.size() < 3 && (c = Next()) != EOF;) {
      start += static_cast<char>(c);
      if (start.back() != kByteOrderMark[start.size() - 1]) break;
    }
    return start == kByteOrderMark ? std::string() : start;
  }

  // The rest of the first line, its line break read but not kept.
  std::string RestOfLine() {
    std::string line;
    for (int c; (c = Next()) != EOF && c != '\n';) line += static_cast<char>(c);
    return line;
  }
};

const char* ReadScript(lua_State*, void* data, size_t* size) {
  auto* script = static_cast<ScriptFile*>(data);
  if (!script->aheadGiven) {
    script->aheadGiven = true;
    *size = script->ahead.size();
    if (*size) return script->ahead.data();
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

}  // namespace

const char kPrecompiledRefused[] = "precompiled chunks are not loaded";

bool IsPrecompiled(const char* bytes, std::size_t size) { return size > 0 && bytes[0] == LUA_SIGNATURE[0]; }

bool ReadLibraryLine(const std::string& line, std::vector<std::string>* names) {
  const size_t prefix = sizeof kLibraryLine - 1;
  if (line.compare(0, prefix, kLibraryLine) != 0) return false;
  if (line.size() > prefix && !IsBlank(line[prefix])) return false;  // "#!qzluax" is a comment
  names->clear();
  for (size_t at = prefix; at < line.size();) {
    size_t start = at;
    while (start < line.size() && IsBlank(line[start])) ++start;
    size_t end = start;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (end > start) names->push_back(line.substr(start, end - start));
    at = end;
  }
  return true;
}

int LoadScript(lua_State* L, const std::string& path, std::vector<std::string>* words) {
  ScriptFile script;
  script.file = sys::OpenFileToRead(path.c_str());
  if (script.file == sys::kInvalidFile) return FileError(L, "open", path);
  // A name such as aux.lua or com1.lua opens a device, whose read may never end.
  if (!sys::IsDiskFile(script.file)) return FileError(L, "open", path, ": not a file on disk");

  std::string chunkStart = script.SkipByteOrderMark();
  if (chunkStart.empty()) chunkStart = script.Take();
  std::string lineBreak;
  if (chunkStart == "#") {
    std::string first = "#" + script.RestOfLine();
    if (words) ReadLibraryLine(first, words);
    lineBreak = "\n";  // the skipped line still counts
    chunkStart = script.Take();
  }
  if (script.failed) return FileError(L, "read", path);
  if (IsPrecompiled(chunkStart.data(), chunkStart.size())) {
    lua_pushfstring(L, "%s: %s", path.c_str(), kPrecompiledRefused);
    return LUA_ERRSYNTAX;
  }

  script.ahead = lineBreak + chunkStart;
  lua_pushfstring(L, "@%s", path.c_str());
  int status = lua_load(L, ReadScript, &script, lua_tostring(L, -1));
  lua_remove(L, -2);  // the chunk's name
  if (script.failed) {
    lua_pop(L, 1);
    return FileError(L, "read", path);
  }
  return status;
}

}  // namespace qz
