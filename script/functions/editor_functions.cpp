// QZ_ExeCmd, QZ_Type, QZ_GetCursorPos, QZ_GetEditLine and QZ_SetEditLine.
//
// Editor commands go to the run's hwndEdit; the line and caret functions go to
// the editor of whichever document is active at each message.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/context.h"
#include "host/editor.h"
#include "host/messages.h"
#include "platform/system.h"
#include "script/engine/binding.h"
#include "script/engine/debug_output.h"
#include "script/functions/clipboard.h"
#include "script/functions/clipboard_snapshot.h"
#include "script/functions/script_functions.h"

namespace qz {
namespace {

constexpr char kTypeNoClipboard[] =
    "QZ_Type typed nothing: the clipboard could not be opened or copied, to be given back";
constexpr char kTypeTextNotSet[] = "QZ_Type typed nothing: its text could not be put on the clipboard";

sys::LResult ExecuteCommand(std::int32_t command, std::int32_t argument) {
  return sys::SendMessage(hostContext.hwndEdit, EXECUTECMD, static_cast<std::uint32_t>(command),
                          argument);
}

// The undo groups that the script's QZ_ExeCmd opened and has not closed (ScriptUndoGroups),
// a count for each editor: qz.activate moves the run's editor to another document.
std::vector<std::pair<sys::Window, int>> openUndoGroups;

int& OpenUndoGroupsOf(sys::Window editor) {
  for (auto& [window, count] : openUndoGroups)
    if (window == editor) return count;
  return openUndoGroups.emplace_back(editor, 0).second;
}

void CountUndoGroup(std::int32_t command) {
  if (command == static_cast<std::int32_t>(BEGINUNDO)) {
    ++OpenUndoGroupsOf(hostContext.hwndEdit);
  } else if (command == static_cast<std::int32_t>(ENDUNDO)) {
    int& count = OpenUndoGroupsOf(hostContext.hwndEdit);
    if (count > 0) --count;
  }
}

}  // namespace

int QZ_ExeCmd(lua_State* L) {
  int n = lua_gettop(L);
  std::int32_t command = n >= 1 ? ArgInteger(L, 1) : 0;
  std::int32_t argument = n >= 2 ? ArgInteger(L, 2) : 0;
  sys::LResult result = ExecuteCommand(command, argument);
  CountUndoGroup(command);
  PushInteger(L, static_cast<std::int32_t>(result));
  return 1;
}

ScriptUndoGroups::ScriptUndoGroups() { openUndoGroups.clear(); }

ScriptUndoGroups::~ScriptUndoGroups() {
  for (auto& [editor, count] : openUndoGroups)
    for (; count > 0; --count) EditorEndUndo(editor);
  openUndoGroups.clear();
}

// The paste goes by way of the clipboard, which is then given back whole. It is sent only
// when the clipboard holds the script's text: else it would type the user's.
int QZ_Type(lua_State* L) {
  int n = lua_gettop(L);
  std::string_view text = PushJoinedArgTexts(L, n, "");  // joined with nothing between
  ClipboardSnapshot saved;
  if (!saved.Take()) {  // no copy to give back: the clipboard is left alone
    WriteDebugLine(kTypeNoClipboard);
    return 0;
  }
  if (SetClipboardText(text)) ExecuteCommand(PASTE, 0);
  else WriteDebugLine(kTypeTextNotSet);
  saved.Restore();  // also when setting failed half-way, having emptied it
  return 0;
}

int QZ_GetCursorPos(lua_State* L) {
  Caret caret = EditorGetSel();
  PushInteger(L, caret.column);
  PushInteger(L, caret.line);
  return 2;
}

int QZ_GetEditLine(lua_State* L) {
  int n = lua_gettop(L);
  std::int32_t line = EditorGetSel().line;  // asked even when the script names the line
  if (n >= 1) line = ArgWrappedInteger(L, 1);
  // Pushed straight from the line block: its length is known, and a full buffer has no zero.
  std::string_view text = EditorGetLine(line);
  LineInUse kept;  // the push may run a finalizer that reads another line
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int QZ_SetEditLine(lua_State* L) {
  int n = lua_gettop(L);
  std::int32_t line = EditorGetSel().line;  // asked even when the script names the line
  // Lua's own bytes, not a copy, which would be most of the call's own cost: argument 1
  // stays on the stack while they are in use.
  const char* text = n >= 1 ? ArgTextInPlace(L, 1) : "";
  if (n >= 2) line = ArgInteger(L, 2);
  PushInteger(L, EditorReplaceLine(line, text));
  return 1;
}

}  // namespace qz
