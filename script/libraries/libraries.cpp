#include "script/libraries/libraries.h"

#include <string>

#include "lauxlib.h"
#include "lualib.h"
#include "script/engine/script_loader.h"
#include "script/libraries/base_library.h"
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

void OpenLibrary(lua_State* L, const ScriptLibrary& library, const char* scriptPath) {
  lua_pushcfunction(L, library.open);
  lua_pushstring(L, library.name);
  lua_pushstring(L, scriptPath);
  lua_call(L, 2, 0);
}

// The known names, in Lua's heap: the opener runs inside a protected call.
void PushScriptLibraryNames(lua_State* L) {
  luaL_Buffer names;
  luaL_buffinit(L, &names);
  for (const ScriptLibrary& library : kScriptLibraries) {
    if (&library != kScriptLibraries) luaL_addchar(&names, ' ');
    luaL_addstring(&names, library.name);
  }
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
  std::size_t at = 0;
  for (std::string_view word; !(word = NextLibraryWord(opening->line, &at)).empty();)
    OpenLibrary(L, *FindLibrary(word), opening->path->c_str());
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

bool IsScriptLibrary(std::string_view name) { return FindLibrary(name) != nullptr; }

std::string ScriptLibraryNames() {
  std::string names;
  for (const ScriptLibrary& library : kScriptLibraries)
    names += (names.empty() ? "" : " ") + std::string(library.name);
  return names;
}

void OpenScriptLibraries(lua_State* L, const std::vector<std::string>& names,
                         const std::string& scriptPath) {
  for (const std::string& name : names) {
    if (const ScriptLibrary* library = FindLibrary(name)) OpenLibrary(L, *library, scriptPath.c_str());
  }
}

// Runs inside the run's protected call: its texts are made in Lua's heap.
int OpenScriptWords(lua_State* L, std::string_view libraryLine, const std::string& path) {
  std::size_t at = 0;
  for (std::string_view word; !(word = NextLibraryWord(libraryLine, &at)).empty();) {
    if (IsScriptLibrary(word)) continue;
    lua_pushlstring(L, word.data(), word.size());
    PushScriptLibraryNames(L);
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
