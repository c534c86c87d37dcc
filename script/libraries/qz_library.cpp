#include "script/libraries/qz_library.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/edit_range.h"
#include "host/documents.h"
#include "host/editor.h"
#include "script/engine/binding.h"
#include "script/engine/guarded.h"
#include "script/engine/runaway_guard.h"
#include "script/libraries/qz_arguments.h"
#include "script/libraries/qz_dialogs.h"
#include "script/libraries/sendable_messages.h"

namespace qz {
namespace {

constexpr std::int64_t kLinesPerLook = 4096;     // line reads, each a host call, between looks

EditRange CheckRange(lua_State* L, int first) {
  return EditRange{CheckPosition(L, first), CheckPosition(L, first + 1), CheckPosition(L, first + 2),
                   CheckPosition(L, first + 3), 0};
}

void PushLine(lua_State* L, std::int32_t line) {
  std::string_view text = EditorGetLine(line);
  LineInUse kept;  // the push may run a finalizer that reads another line
  lua_pushlstring(L, text.data(), text.size());
}

std::size_t ColumnIn(std::string_view line, std::int64_t column) {
  std::int64_t end = static_cast<std::int64_t>(line.size());
  return static_cast<std::size_t>(std::clamp<std::int64_t>(column, 0, end));
}

// The range's text, its lines joined with CR LF: GETLINECOUNT, then one GETLINE a line. Built
// in Lua's heap, under the script's memory cap, however long the document; and the runaway
// guard looks between reads, as no instruction runs here.
void PushRangeText(lua_State* L, const EditRange& range) {
  LineSpan span = SpanOf(range, EditorGetLineCount());
  luaL_Buffer text;
  luaL_buffinit(L, &text);
  for (std::int64_t line = span.first; line <= span.last; ++line) {
    if ((line - span.first) % kLinesPerLook == kLinesPerLook - 1) LookAtStopwatch(L);
    std::string_view whole = EditorGetLine(static_cast<std::int32_t>(line));
    LineInUse kept;  // adding may run a finalizer that reads another line
    if (line > span.first) luaL_addlstring(&text, "\r\n", 2);
    std::size_t from = line == span.first ? ColumnIn(whole, span.from) : 0;
    std::size_t to = line == span.last ? ColumnIn(whole, span.to) : whole.size();
    if (to > from) luaL_addlstring(&text, whole.data() + from, to - from);
  }
  luaL_pushresult(&text);
}

int qz_selection(lua_State* L) {
  std::optional<EditRange> range = EditorGetSelection();
  if (!range) {  // no active document
    lua_pushnil(L);
    return 1;
  }
  PushInteger(L, range->startLine);
  PushInteger(L, range->startColumn);
  PushInteger(L, range->endLine);
  PushInteger(L, range->endColumn);
  return 4;
}

int qz_select(lua_State* L) {
  EditorSetSelection(CheckRange(L, 1));
  return 0;
}

int qz_setcaret(lua_State* L) {
  std::int32_t line = CheckPosition(L, 1), column = CheckPosition(L, 2);
  EditorSetSelection(EditRange{line, column, line, column, 0});
  return 0;
}

int qz_linecount(lua_State* L) {
  PushInteger(L, EditorGetLineCount());
  return 1;
}

int qz_line(lua_State* L) {
  PushLine(L, CheckPosition(L, 1));
  return 1;
}

// The iterator of lines: upvalues the next line and the last.
int NextLine(lua_State* L) {
  lua_Number next = lua_tonumber(L, lua_upvalueindex(1));
  if (next > lua_tonumber(L, lua_upvalueindex(2))) return 0;
  lua_pushnumber(L, next + 1);
  lua_replace(L, lua_upvalueindex(1));
  lua_pushnumber(L, next);
  PushLine(L, static_cast<std::int32_t>(next));
  return 2;
}

int qz_lines(lua_State* L) {
  std::int32_t first = OptPosition(L, 1, 0);
  std::int32_t until = OptPosition(L, 2, kPastTheEnd);
  std::int32_t last = EditorGetLineCount() - 1;
  lua_pushnumber(L, first < 0 ? 0 : first);
  lua_pushnumber(L, until < last ? until : last);  // never past the text, however far asked
  lua_pushcclosure(L, Guarded<NextLine>, 2);
  return 1;
}

int qz_text(lua_State* L) {
  EditRange whole{0, 0, kPastTheEnd, kPastTheEnd, 0};
  PushRangeText(L, lua_isnoneornil(L, 1) ? whole : CheckRange(L, 1));
  return 1;
}

int qz_selected(lua_State* L) {
  std::optional<EditRange> range = EditorGetSelection();
  if (range) PushRangeText(L, *range);
  else lua_pushliteral(L, "");  // no active document
  return 1;
}

int qz_replace(lua_State* L) {
  const char* with = CheckText(L, 1);
  PushInteger(L, EditorReplaceText(CheckRange(L, 2), with));
  return 1;
}

// REPLACETEXT over the selection, or over its empty start: the caret.
int ReplaceAtSelection(lua_State* L, bool whole) {
  const char* with = CheckText(L, 1);
  std::optional<EditRange> range = EditorGetSelection();
  if (!range) {  // no active document
    PushInteger(L, 0);
    return 1;
  }
  EditRange at{range->startLine, range->startColumn, range->startLine, range->startColumn, 0};
  if (whole) at = EditRange{range->startLine, range->startColumn, range->endLine, range->endColumn, 0};
  PushInteger(L, EditorReplaceText(at, with));
  return 1;
}

int qz_replaceselection(lua_State* L) { return ReplaceAtSelection(L, true); }

int qz_insert(lua_State* L) { return ReplaceAtSelection(L, false); }

int qz_send(lua_State* L) {
  std::int32_t message = NumberToInteger(luaL_checknumber(L, 1));
  if (!IsSendableMessage(static_cast<std::uint32_t>(message)))
    return luaL_argerror(L, 1, lua_pushfstring(L, "message %d is not one that qz.send sends", message));
  std::int32_t wParam = NumberToInteger(luaL_optnumber(L, 2, 0));
  std::int32_t lParam = NumberToInteger(luaL_optnumber(L, 3, 0));
  PushInteger(L, EditorSend(static_cast<std::uint32_t>(message), static_cast<std::uint32_t>(wParam),
                            lParam));
  return 1;
}

// ENDUNDO is the plug-in's own cleanup: sent when f returns, raises an error, or is
// stopped by the user, as Lua (compiled as C++) unwinds through this frame either way.
struct UndoGroup {
  sys::Window editor;
  ~UndoGroup() { EditorEndUndo(editor); }
};

int qz_undoable(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  UndoGroup group{EditorBeginUndo()};
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

int qz_title(lua_State* L) {
  std::optional<std::string> title = ActiveDocumentTitle();
  if (title) lua_pushlstring(L, title->data(), title->size());
  else lua_pushnil(L);  // no active document
  return 1;
}

int qz_documents(lua_State* L) {
  std::vector<sys::Window> documents = DocumentWindows();
  lua_createtable(L, static_cast<int>(documents.size()), 0);
  for (std::size_t i = 0; i < documents.size(); ++i) {
    std::string title = sys::GetWindowText(documents[i]);
    lua_pushlstring(L, title.data(), title.size());
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  return 1;
}

int qz_activate(lua_State* L) {
  std::int32_t n = CheckPosition(L, 1);
  std::vector<sys::Window> documents = DocumentWindows();
  bool there = n >= 1 && static_cast<std::size_t>(n) <= documents.size();
  if (there) ActivateDocument(documents[n - 1]);
  lua_pushboolean(L, there);
  return 1;
}

}  // namespace

const luaL_Reg kQzFunctions[] = {
    {"selection", Guarded<qz_selection>},
    {"select", Guarded<qz_select>},
    {"setcaret", Guarded<qz_setcaret>},
    {"linecount", Guarded<qz_linecount>},
    {"line", Guarded<qz_line>},
    {"lines", Guarded<qz_lines>},
    {"text", Guarded<qz_text>},
    {"selected", Guarded<qz_selected>},
    {"replace", Guarded<qz_replace>},
    {"replaceselection", Guarded<qz_replaceselection>},
    {"insert", Guarded<qz_insert>},
    {"send", Guarded<qz_send>},
    {"undoable", Guarded<qz_undoable>},
    {"ask", Guarded<qz_ask>},
    {"input", Guarded<qz_input>},
    {"choose", Guarded<qz_choose>},
    {"show", Guarded<qz_show>},
    {"title", Guarded<qz_title>},
    {"documents", Guarded<qz_documents>},
    {"activate", Guarded<qz_activate>},
    {nullptr, nullptr},
};

int OpenQzLibrary(lua_State* L) {
  OpenLibraryTable(L, "qz", kQzFunctions);
  return 0;
}

}  // namespace qz
