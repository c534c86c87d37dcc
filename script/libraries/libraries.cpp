#include "script/libraries/libraries.h"

#include <string>

#include "lauxlib.h"
#include "lualib.h"
#include "script/libraries/base_library.h"
#include "script/libraries/debug_library.h"
#include "script/libraries/io_library.h"
#include "script/libraries/os_library.h"
#include "script/libraries/qz_library.h"
#include "script/libraries/require.h"

namespace qz {
namespace {

const ScriptLibrary* FindLibrary(const std::string& name) {
  for (const ScriptLibrary& library : kScriptLibraries) {
    if (name == library.name) return &library;
  }
  return nullptr;
}

bool HasWord(const char* words, const std::string& word) {
  std::string padded = std::string(" ") + words + " ";
  return padded.find(" " + word + " ") != std::string::npos;
}

// The global that Lua's message "attempt to VERB global 'NAME' (a nil value)" names, or "".
std::string NilGlobal(const std::string& message, const std::string& verb) {
  const std::string lead = "attempt to " + verb + " global '";
  std::size_t start = message.find(lead);
  if (start == std::string::npos) return "";
  start += lead.size();
  std::size_t end = message.find("' (a nil value)", start);
  return end == std::string::npos ? "" : message.substr(start, end - start);
}

struct WordsOpening {
  const std::vector<std::string>* words;
  const std::string* path;
};

int OpenWordsProtected(lua_State* L) {
  auto* opening = static_cast<const WordsOpening*>(lua_touserdata(L, 1));
  OpenScriptLibraries(L, *opening->words, *opening->path);
  return 0;
}

}  // namespace

const ScriptLibrary kScriptLibraries[9] = {
    {"base", OpenBase,
     "assert collectgarbage error gcinfo getfenv getmetatable ipairs load loadstring newproxy next "
     "pairs pcall print rawequal rawget rawset select setfenv setmetatable tonumber tostring type "
     "unpack xpcall _G _VERSION coroutine"},
    {"string", luaopen_string, "string"},
    {"table", luaopen_table, "table"},
    {"math", luaopen_math, "math"},
    {"package", OpenPackage, "module require package"},
    {"os", OpenOs, "os"},
    {"io", OpenIo, "io"},
    {"debug", OpenDebug, "debug"},
    {"qz", OpenQzLibrary, "qz"},  // the editor
};

bool IsScriptLibrary(const std::string& name) { return FindLibrary(name) != nullptr; }

std::string ScriptLibraryNames() {
  std::string names;
  for (const ScriptLibrary& library : kScriptLibraries)
    names += (names.empty() ? "" : " ") + std::string(library.name);
  return names;
}

void OpenScriptLibraries(lua_State* L, const std::vector<std::string>& names,
                         const std::string& scriptPath) {
  for (const std::string& name : names) {
    const ScriptLibrary* library = FindLibrary(name);
    if (!library) continue;
    lua_pushcfunction(L, library->open);
    lua_pushstring(L, library->name);
    lua_pushstring(L, scriptPath.c_str());
    lua_call(L, 2, 0);
  }
}

int OpenScriptWords(lua_State* L, const std::vector<std::string>& words, const std::string& path) {
  for (const std::string& word : words) {
    if (IsScriptLibrary(word)) continue;
    lua_pushfstring(L, "%s:1: unknown library '%s' on the #!qzlua line (known: %s)", path.c_str(),
                    word.c_str(), ScriptLibraryNames().c_str());
    return LUA_ERRSYNTAX;
  }
  WordsOpening opening{&words, &path};
  return lua_cpcall(L, OpenWordsProtected, &opening);
}

void EndScriptLibraries(lua_State* L) { EndIo(L); }

std::string LibraryHint(const std::string& message) {
  struct Kind {
    const char* verb;
    const char* lead;
    const char* tail;
  };
  static const Kind kKinds[] = {
      {"index", "This library opens with the first line `#!qzlua ", "`."},
      {"call", "This function opens with `#!qzlua ", "`."},
  };
  for (const Kind& kind : kKinds) {
    std::string global = NilGlobal(message, kind.verb);
    if (global.empty()) continue;
    for (const ScriptLibrary& library : kScriptLibraries) {
      if (HasWord(library.globals, global)) return kind.lead + std::string(library.name) + kind.tail;
    }
  }
  return "";
}

}  // namespace qz
