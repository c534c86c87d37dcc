#include "script/libraries/os_library.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "lauxlib.h"
#include "script/engine/binding.h"
#include "script/engine/guarded.h"
#include "script/engine/runaway_guard.h"

namespace qz {
namespace {

constexpr char kDateConversions[] = "aAbBcdHIjmMpSUwWxXyYZ%";
// The times that the Windows C runtime gives a date for (1970 to 3000); others give nil
// everywhere, so that a script behaves alike in every host.
constexpr lua_Number kLatestTime = 32535215999.0;

// The C runtime's time in 64 bits: the Windows one's time_t is 32 bits in this DLL, and
// ends in January 2038.
#if defined(_WIN32)
using WideTime = __time64_t;
WideTime Now() { return _time64(nullptr); }
const std::tm* UtcDate(WideTime t) { return _gmtime64(&t); }
const std::tm* LocalDate(WideTime t) { return _localtime64(&t); }
WideTime TimeOf(std::tm* date) { return _mktime64(date); }
#else
using WideTime = std::time_t;
static_assert(sizeof(WideTime) == 8, "a time_t of 64 bits");
WideTime Now() { return std::time(nullptr); }
const std::tm* UtcDate(WideTime t) { return std::gmtime(&t); }
const std::tm* LocalDate(WideTime t) { return std::localtime(&t); }
WideTime TimeOf(std::tm* date) { return std::mktime(date); }
#endif

void SetField(lua_State* L, const char* key, int value) {
  lua_pushinteger(L, value);
  lua_setfield(L, -2, key);
}

void PushDateTable(lua_State* L, const std::tm& date) {
  lua_createtable(L, 0, 9);
  SetField(L, "sec", date.tm_sec);
  SetField(L, "min", date.tm_min);
  SetField(L, "hour", date.tm_hour);
  SetField(L, "day", date.tm_mday);
  SetField(L, "month", date.tm_mon + 1);
  SetField(L, "year", date.tm_year + 1900);
  SetField(L, "wday", date.tm_wday + 1);
  SetField(L, "yday", date.tm_yday + 1);
  if (date.tm_isdst >= 0) {
    lua_pushboolean(L, date.tm_isdst);
    lua_setfield(L, -2, "isdst");
  }
}

void PushFormatted(lua_State* L, const char* format, const std::tm& date) {
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (const char* at = format; *at;) {
    if (*at != '%') {
      luaL_addchar(&b, *at++);
      continue;
    }
    if (!at[1] || !IsDateConversion(at[1])) {
      std::string shown(at, at[1] ? 2 : 1);
      luaL_argerror(L, 1, lua_pushfstring(L, "invalid conversion specifier '%s'", shown.c_str()));
    }
    const char conversion[] = {'%', at[1], '\0'};
    char out[256];
    luaL_addlstring(&b, out, std::strftime(out, sizeof out, conversion, &date));
    at += 2;
  }
  luaL_pushresult(&b);
}

int Date(lua_State* L) {
  const char* format = luaL_optstring(L, 1, "%c");
  lua_Number when = luaL_optnumber(L, 2, static_cast<lua_Number>(Now()));
  bool utc = *format == '!';
  if (utc) ++format;
  if (!(when >= 0 && when <= kLatestTime)) {
    lua_pushnil(L);
    return 1;
  }
  WideTime t = static_cast<WideTime>(when);
  const std::tm* date = utc ? UtcDate(t) : LocalDate(t);
  if (!date) lua_pushnil(L);
  else if (std::strcmp(format, "*t") == 0) PushDateTable(L, *date);
  else PushFormatted(L, format, *date);
  return 1;
}

// A field of os.time's table as an int less `offset`; `fallback` when absent, or an
// error when there is none (-1).
int DateField(lua_State* L, const char* key, int fallback, int offset) {
  lua_getfield(L, -1, key);
  if (!lua_isnumber(L, -1)) {
    if (fallback < 0) return luaL_error(L, "field '%s' missing in date table", key);
    lua_pop(L, 1);
    return fallback;
  }
  lua_Number value = lua_tonumber(L, -1) - offset;
  if (!(value >= -2147483648.0 && value <= 2147483647.0))
    return luaL_error(L, "field '%s' is out of range", key);
  lua_pop(L, 1);
  return static_cast<int>(value);
}

int Time(lua_State* L) {
  WideTime t;
  if (lua_isnoneornil(L, 1)) {
    t = Now();
  } else {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_settop(L, 1);
    std::tm date{};
    date.tm_sec = DateField(L, "sec", 0, 0);
    date.tm_min = DateField(L, "min", 0, 0);
    date.tm_hour = DateField(L, "hour", 12, 0);
    date.tm_mday = DateField(L, "day", -1, 0);
    date.tm_mon = DateField(L, "month", -1, 1);
    date.tm_year = DateField(L, "year", -1, 1900);
    lua_getfield(L, 1, "isdst");
    date.tm_isdst = lua_isnil(L, -1) ? -1 : lua_toboolean(L, -1);
    t = TimeOf(&date);
  }
  if (t < 0 || t > kLatestTime) lua_pushnil(L);  // -1: no such time
  else lua_pushnumber(L, static_cast<lua_Number>(t));
  return 1;
}

int Clock(lua_State* L) {
  lua_pushnumber(L, static_cast<lua_Number>(std::clock()) / CLOCKS_PER_SEC);
  return 1;
}

int DiffTime(lua_State* L) {
  lua_pushnumber(L, luaL_checknumber(L, 1) - luaL_optnumber(L, 2, 0));
  return 1;
}

// Windows' names are shorter; its C runtime ends the process on a longer one.
constexpr std::size_t kLongestEnvironmentName = 32766;

int GetEnv(lua_State* L) {
  std::size_t size = 0;
  const char* name = luaL_checklstring(L, 1, &size);
  lua_pushstring(L, size > kLongestEnvironmentName ? nullptr : std::getenv(name));  // nil: unset
  return 1;
}

// As Lua 5.2's os.exit: none or true is success, false failure (1), a number its code,
// its fraction dropped (one past an int's range, or NaN, is a failure). It ends the
// script's run, never the host.
int Exit(lua_State* L) {
  int code = 0;
  if (lua_isboolean(L, 1)) {
    code = lua_toboolean(L, 1) ? 0 : 1;
  } else if (!lua_isnoneornil(L, 1)) {
    lua_Number n = luaL_checknumber(L, 1);
    code = n > -2147483649.0 && n < 2147483648.0 ? static_cast<int>(n) : 1;
  }
  luaL_where(L, 1);
  RaiseExit(L, code, lua_tostring(L, -1));
}

const luaL_Reg kOsFunctions[] = {
    {"clock", Guarded<Clock>},   {"date", Guarded<Date>}, {"difftime", Guarded<DiffTime>},
    {"exit", Guarded<Exit>},     {"getenv", Guarded<GetEnv>}, {"time", Guarded<Time>},
    {nullptr, nullptr},
};

}  // namespace

bool IsDateConversion(char c) { return c != '\0' && std::strchr(kDateConversions, c) != nullptr; }

int OpenOs(lua_State* L) {
  OpenLibraryTable(L, "os", kOsFunctions);
  return 0;
}

}  // namespace qz
