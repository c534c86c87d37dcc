#include "script/libraries/libraries.h"

#include <iterator>
#include <string>

#include "lauxlib.h"
#include "lualib.h"
#include "script/engine/script_loader.h"
#include "script/libraries/base_library.h"
#include "script/libraries/console.h"
#include "script/libraries/debug_library.h"
#include "script/libraries/io_library.h"
#include "script/libraries/os_library.h"
#include "script/libraries/qz_library.h"
#include "script/libraries/require.h"

namespace qz {
namespace {

const ScriptLibrary* FindLibrary(std::string_view name) {
  for (const ScriptLibrary& library : kScriptLibraries) {
    if (name == library.name) return &library;
  }
  return nullptr;
}

constexpr std::size_t kLibraryCount = std::size(kScriptLibraries);

void OpenLibrary(lua_State* L, const ScriptLibrary& library, const char* scriptPath) {
  lua_pushcfunction(L, library.open);
  lua_pushstring(L, library.name);
  lua_pushstring(L, scriptPath);
  lua_call(L, 2, 0);
}

// The libraries that `all` stands for: every one but console, whose window a script asks for
// on its own.
bool InAll(const ScriptLibrary& library) { return std::string_view(library.name) != "console"; }

// Opens the library the word names, or for all each of its libraries; each library once,
// however often it is named. Takes no C++ heap: it runs inside the run's protected call.
void OpenWord(lua_State* L, std::string_view word, const char* scriptPath, bool (&opened)[kLibraryCount]) {
  for (std::size_t i = 0; i < kLibraryCount; ++i) {
    const ScriptLibrary& library = kScriptLibraries[i];
    bool named = word == kAllWord ? InAll(library) : word == library.name;
    if (!named || opened[i]) continue;
    opened[i] = true;
    OpenLibrary(L, library, scriptPath);
  }
}

// The known words, in Lua's heap: the opener runs inside a protected call.
void PushScriptWordNames(lua_State* L) {
  luaL_Buffer names;
  luaL_buffinit(L, &names);
  for (const ScriptLibrary& library : kScriptLibraries) {
    luaL_addstring(&names, library.name);
    luaL_addchar(&names, ' ');
  }
  luaL_addstring(&names, kAllWord);
  luaL_pushresult(&names);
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
  std::string_view line;
  const std::string* path;
};

int OpenWordsProtected(lua_State* L) {
  auto* opening = static_cast<const WordsOpening*>(lua_touserdata(L, 1));
  bool opened[kLibraryCount] = {};
  std::size_t at = 0;
  for (std::string_view word; !(word = NextLibraryWord(opening->line, &at)).empty();)
    OpenWord(L, word, opening->path->c_str(), opened);
  return 0;
}

}  // namespace

const ScriptLibrary kScriptLibraries[10] = {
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
    {"console", OpenConsole, "print"},  // base's print, and its output gathered for a window
};

bool IsScriptLibrary(std::string_view name) { return FindLibrary(name) != nullptr; }

bool IsScriptWord(std::string_view word) { return word == kAllWord || IsScriptLibrary(word); }

std::string ScriptWordNames() {
  std::string names;
  for (const ScriptLibrary& library : kScriptLibraries) names += std::string(library.name) + " ";
  return names + kAllWord;
}

void OpenScriptLibraries(lua_State* L, const std::vector<std::string>& names,
                         const std::string& scriptPath) {
  bool opened[kLibraryCount] = {};
  for (const std::string& name : names) OpenWord(L, name, scriptPath.c_str(), opened);
}

// Runs inside the run's protected call: its texts are made in Lua's heap.
int OpenScriptWords(lua_State* L, std::string_view libraryLine, const std::string& path) {
  std::size_t at = 0;
  for (std::string_view word; !(word = NextLibraryWord(libraryLine, &at)).empty();) {
    if (IsScriptWord(word)) continue;
    lua_pushlstring(L, word.data(), word.size());
    PushScriptWordNames(L);
    lua_pushfstring(L, "%s:1: unknown library '%s' on the #!qzlua line (known: %s)", path.c_str(),
                    lua_tostring(L, -2), lua_tostring(L, -1));
    lua_replace(L, -3);
    lua_pop(L, 1);
    return LUA_ERRSYNTAX;
  }
  WordsOpening opening{libraryLine, &path};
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
