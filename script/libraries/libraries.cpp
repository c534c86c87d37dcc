#include "script/libraries/libraries.h"

#include <algorithm>
#include <string>

#include "lauxlib.h"
#include "lualib.h"
#include "script/libraries/base_library.h"
#include "script/libraries/console.h"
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

// The libraries that `all` stands for: every one but console, whose window a script asks for
// on its own.
bool InAll(const ScriptLibrary& library) { return std::string(library.name) != "console"; }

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
    {"package", OpenPackage, "require package"},
    {"os", OpenOs, "os"},
    {"io", OpenIo, "io"},
    {"qz", OpenQzLibrary, "qz"},  // the editor
    {"console", OpenConsole, "print"},  // base's print, and its output gathered for a window
};

bool IsScriptLibrary(const std::string& name) { return FindLibrary(name) != nullptr; }

bool IsScriptWord(const std::string& word) { return word == kAllWord || IsScriptLibrary(word); }

std::string ScriptWordNames() {
  std::string names;
  for (const ScriptLibrary& library : kScriptLibraries)
    names += (names.empty() ? "" : " ") + std::string(library.name);
  return names + " " + kAllWord;
}

void OpenScriptLibraries(lua_State* L, const std::vector<std::string>& names,
                         const std::string& scriptPath) {
  std::vector<const ScriptLibrary*> opened;  // each once, however often it is named
  auto open = [&](const ScriptLibrary& library) {
    if (std::find(opened.begin(), opened.end(), &library) != opened.end()) return;
    opened.push_back(&library);
    lua_pushcfunction(L, library.open);
    lua_pushstring(L, library.name);
    lua_pushstring(L, scriptPath.c_str());
    lua_call(L, 2, 0);
  };
  for (const std::string& name : names) {
    if (name == kAllWord) {
      for (const ScriptLibrary& library : kScriptLibraries)
        if (InAll(library)) open(library);
    } else if (const ScriptLibrary* library = FindLibrary(name)) {
      open(*library);
    }
  }
}

int OpenScriptWords(lua_State* L, const std::vector<std::string>& words, const std::string& path) {
  for (const std::string& word : words) {
    if (IsScriptWord(word)) continue;
    lua_pushfstring(L, "%s:1: unknown library '%s' on the #!qzlua line (known: %s)", path.c_str(),
                    word.c_str(), ScriptWordNames().c_str());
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
      {"index", "This library opens with the first line `#!qzlua ", "`, or `#!qzlua all`."},
      {"call", "This function opens with `#!qzlua ", "`, or `#!qzlua all`."},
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
