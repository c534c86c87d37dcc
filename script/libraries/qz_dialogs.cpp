/*
 * Checks a script's arguments, opens one window through Shown, and turns the int that comes back
 * into Lua results. Arguments are read before the window opens, so a bad one raises its error with
 * nothing on screen. The texts are passed as pointers into Lua's own strings, which stay valid
 * because the arguments keep their stack slots until the function returns.
 */
#include "script/libraries/qz_dialogs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/script_dialogs.h"
#include "script/engine/debug_output.h"
#include "script/engine/runaway_guard.h"
#include "script/libraries/qz_arguments.h"

namespace qz {
namespace {

constexpr char kDefaultCaption[] = "Lua";

// The time a window of ours is open is the user's, not the script's: a box's rule.
template <typename Show>
int Shown(const char* name, Show show) {
  int end;
  {
    // Lives only in this inner block, so it is gone before the debug line is written.
    BoxOpen open;
    end = show(DialogOwner());
  }
  if (end == kDialogNotMade) WriteDebugLine(std::string(name) + ": no window could be made for it");
  return end;
}

// The items, all strings, as their texts; the table keeps them alive while the list shows.
std::vector<const char*> CheckItems(lua_State* L, int index) {
  luaL_checktype(L, index, LUA_TTABLE);
  int count = static_cast<int>(lua_objlen(L, index));
  std::vector<const char*> items;
  items.reserve(count);
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, index, i);
    // Numbers are refused too: lua_tostring would convert just the stack's copy, and after the pop
    // nothing would keep that new string alive for the pointer in items.
    if (lua_type(L, -1) != LUA_TSTRING)
      luaL_argerror(L, index, lua_pushfstring(L, "item %d is a %s, not a string", i, luaL_typename(L, -1)));
    items.push_back(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  return items;
}

}  // namespace

int qz_ask(lua_State* L) {
  const char* text = CheckText(L, 1);
  const char* caption = OptText(L, 2, kDefaultCaption);
  int answer = Shown("qz.ask", [&](sys::Window owner) { return AskQuestion(owner, text, caption); });
  if (answer == kAnsweredYes || answer == kAnsweredNo) lua_pushboolean(L, answer == kAnsweredYes);
  else lua_pushnil(L);  // Cancel, Escape, the close box
  return 1;
}

int qz_input(lua_State* L) {
  const char* prompt = CheckText(L, 1);
  const char* initial = OptText(L, 2, "");
  const char* caption = OptText(L, 3, kDefaultCaption);
  std::string text;
  int end = Shown("qz.input", [&](sys::Window owner) {
    return AskForText(owner, prompt, initial, caption, &text);
  });
  // An empty text with end 0 gives "", which a script can tell from nil.
  if (end == 0) lua_pushlstring(L, text.data(), text.size());
  else lua_pushnil(L);
  return 1;
}

int qz_choose(lua_State* L) {
  const char* prompt = CheckText(L, 1);
  std::vector<const char*> items = CheckItems(L, 2);
  int count = static_cast<int>(items.size());
  // The upper bound is at least 1 because std::clamp needs its bounds in order, even for an empty
  // list. Of 3 items, 9 selects the third and 0 the first.
  int selected = std::clamp<std::int32_t>(OptPosition(L, 3, 1), 1, std::max(count, 1));
  if (items.empty()) {  // nothing to choose: no window
    lua_pushnil(L);
    return 1;
  }
  int index = Shown("qz.choose", [&](sys::Window owner) {
    return ChooseFromList(owner, prompt, items, selected - 1, kDefaultCaption);
  });
  if (index < 0 || index >= count) {
    lua_pushnil(L);
    return 1;
  }
  // The list counts from 0 and Lua from 1: index 2 gives 3 and items[3].
  lua_pushinteger(L, index + 1);
  lua_rawgeti(L, 2, index + 1);
  return 2;
}

int qz_show(lua_State* L) {
  const char* text = CheckText(L, 1);
  const char* caption = OptText(L, 2, kDefaultCaption);
  Shown("qz.show", [&](sys::Window owner) { return ShowText(owner, text, caption); });
  return 0;
}

}  // namespace qz
