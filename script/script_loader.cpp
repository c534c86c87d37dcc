/*
 * Loads a script file into a Lua state as a text chunk, after looking at its start. LoadScript
 * reads past a byte-order mark and a first line starting with '#', takes library names from that
 * line if asked to, opens those libraries, and then hands the rest to lua_load through ReadScript.
 * The bytes read while looking wait in ScriptFile::ahead, so Lua gets them first and none is lost.
 * Unknown libraries and precompiled chunks are refused before any library is opened.
 */
#include "script/script_loader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lauxlib.h"
#include "script/libraries.h"

namespace qz {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kLibraryLine[] = "#!qzlua";

// '\r' counts as a blank so that a line ending in "\r\n" does not leave it stuck to the last
// library name.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The file, read ahead at its start: the first line and the chunk's first byte
// are looked at before Lua reads the rest.
struct ScriptFile {
  std::FILE* file = nullptr;
  std::string ahead;  // given to Lua before the rest of the file
  bool aheadGiven = false;
  char buffer[LUAL_BUFFERSIZE];

  ~ScriptFile() {
    if (file) std::fclose(file);
  }
  int Next() { return std::getc(file); }
  std::string Take() {
    int c = Next();
    return c == EOF ? std::string() : std::string(1, static_cast<char>(c));
  }

  // Up to three bytes: empty after a byte-order mark, else what was read of the start.
  std::string SkipByteOrderMark() {
    std::string start;
    // Stops at the first byte that does not match, so "print" gives "p" and leaves "rint" in the
    // file.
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
    // An empty block would tell Lua that the chunk has ended, so with nothing ahead the file is
    // read at once.
    if (*size) return script->ahead.data();
  }
  if (std::feof(script->file)) return nullptr;
  *size = std::fread(script->buffer, 1, sizeof script->buffer, script->file);
  return *size ? script->buffer : nullptr;
}

int FileError(lua_State* L, const char* what, const std::string& path) {
  lua_pushfstring(L, "cannot %s %s: %s", what, path.c_str(), std::strerror(errno));
  return LUA_ERRFILE;
}

struct LibraryOpening {
  const std::vector<std::string>* names;
  const std::string* scriptPath;
};

int OpenLibraries(lua_State* L) {
  auto* opening = static_cast<const LibraryOpening*>(lua_touserdata(L, 1));
  OpenScriptLibraries(L, *opening->names, *opening->scriptPath);
  return 0;
}

}  // namespace

const char kPrecompiledRefused[] = "precompiled chunks are not loaded";

// The first byte is enough, as Lua 5.1 itself chooses between its binary loader and its parser by
// it.
bool IsPrecompiled(const char* bytes, std::size_t size) { return size > 0 && bytes[0] == LUA_SIGNATURE[0]; }

// False leaves names untouched. For "#!qzlua package\r" the scan starts at 7, takes 8 to 15 as
// "package", and finds no name after the '\r'.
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

// Leaves one value on the stack whatever happens: the compiled chunk when it returns 0, otherwise
// the error message.
int LoadScript(lua_State* L, const std::string& path, LibraryLine line) {
  ScriptFile script;
  script.file = std::fopen(path.c_str(), "r");  // text mode, as Lua's own loadfile
  if (!script.file) return FileError(L, "open", path);

  std::string chunkStart = script.SkipByteOrderMark();
  if (chunkStart.empty()) chunkStart = script.Take();
  std::string lineBreak;
  std::vector<std::string> libraries;
  if (chunkStart == "#") {
    std::string first = "#" + script.RestOfLine();
    if (line == LibraryLine::kOpens) ReadLibraryLine(first, &libraries);
    lineBreak = "\n";  // the skipped line still counts
    // Reads the byte after the skipped line, so the precompiled check also covers a chunk behind a
    // '#' line.
    chunkStart = script.Take();
  }
  if (std::ferror(script.file)) return FileError(L, "read", path);
  for (const std::string& name : libraries) {
    if (!IsScriptLibrary(name)) {
      lua_pushfstring(L, "%s:1: unknown library '%s' on the #!qzlua line (known: %s)", path.c_str(),
                      name.c_str(), ScriptLibraryNames().c_str());
      return LUA_ERRSYNTAX;
    }
  }
  if (IsPrecompiled(chunkStart.data(), chunkStart.size())) {
    lua_pushfstring(L, "%s: %s", path.c_str(), kPrecompiledRefused);
    return LUA_ERRSYNTAX;
  }
  LibraryOpening opening{&libraries, &path};
  // The protected call turns an error raised while opening into a status, with its message left on
  // the stack.
  if (int status = lua_cpcall(L, OpenLibraries, &opening)) return status;

  script.ahead = lineBreak + chunkStart;
  lua_pushfstring(L, "@%s", path.c_str());
  int status = lua_load(L, ReadScript, &script, lua_tostring(L, -1));
  lua_remove(L, -2);  // the chunk's name
  // ReadScript reports a failed read as the end of the chunk, so a cut-off script may have
  // compiled; its result is dropped for the error.
  if (std::ferror(script.file)) {
    lua_pop(L, 1);
    return FileError(L, "read", path);
  }
  return status;
}

}  // namespace qz
