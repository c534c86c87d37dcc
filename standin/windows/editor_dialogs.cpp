/*
 * Runs the modal dialogs behind four editor commands and applies the answers to the text buffer.
 * RunEditorDialog hands the command to Carry, which shows the matching dialog with the buffer as
 * its parameter; the dialog procedure fills the controls from the buffer and ends with a number
 * that Carry turns into a caret move, a buffer command or a plain result. Throughout, 0 means
 * cancelled, so no successful answer may end a dialog with 0.
 */
#include "standin/windows/editor_dialogs.h"

#include <algorithm>
#include <string>

#include "standin/base/log.h"
#include "standin/model/editor_commands.h"
#include "standin/model/text_motions.h"
#include "standin/windows/editor_dialog_ids.h"

namespace qzhost {
namespace {

constexpr int kLargestTabSize = 32;

TextBuffer* BufferOf(HWND dialog) {
  return reinterpret_cast<TextBuffer*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Called on WM_INITDIALOG, the one message that carries the buffer. Later messages get it back
// through BufferOf, which gives null until then.
TextBuffer* Attach(HWND dialog, LPARAM buffer) {
  SetWindowLongPtrA(dialog, DWLP_USER, buffer);
  return BufferOf(dialog);
}

std::string ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  // One more than the length, as GetWindowTextA also writes a zero; the resize then drops it and
  // keeps just the characters copied.
  std::string text(GetWindowTextLengthA(item) + 1, '\0');
  text.resize(GetWindowTextA(item, text.data(), static_cast<int>(text.size())));
  return text;
}

void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// A number the user must correct: the dialog stays, the field selected.
INT_PTR Refuse(HWND dialog, int id) {
  MessageBeep(MB_OK);
  SendDlgItemMessageA(dialog, id, EM_SETSEL, 0, -1);
  SetFocus(GetDlgItem(dialog, id));
  return TRUE;
}

// A dialog of OK and Cancel: filled in from the document, and OK checks and keeps what it shows.
template <void (*onInit)(HWND, TextBuffer*), INT_PTR (*onOk)(HWND, TextBuffer*)>
INT_PTR CALLBACK OkCancelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) onInit(dialog, Attach(dialog, lParam));
  // TRUE for WM_INITDIALOG lets the system put the focus on the first control; FALSE for other
  // messages leaves them to the default handling.
  if (message != WM_COMMAND) return message == WM_INITDIALOG;
  // onOk decides whether the dialog closes: through Refuse it stays open. Notifications from other
  // controls also arrive as WM_COMMAND and fall through to the end with no effect.
  if (LOWORD(wParam) == IDOK) return onOk(dialog, BufferOf(dialog));
  if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
  return TRUE;
}

// --- Go To Line: the caret's line, counted from 1 as a user counts ----------------------

void OnGoToLineInit(HWND dialog, TextBuffer* b) {
  std::string prompt = "Line number (1 to " + std::to_string(b->LineCount()) + "):";
  SetDlgItemTextA(dialog, IDC_PROMPT, prompt.c_str());
  SetDlgItemInt(dialog, IDC_LINE, b->caret().line + 1, FALSE);
}

// A line past the last is the last.
INT_PTR OnGoToLineOk(HWND dialog, TextBuffer* b) {
  BOOL read = FALSE;
  UINT line = GetDlgItemInt(dialog, IDC_LINE, &read, FALSE);
  if (!read || line == 0) return Refuse(dialog, IDC_LINE);
  // The result still counts from 1. In a text of 120 lines, 500 ends the dialog with 120, and
  // Carry puts the caret on line index 119.
  EndDialog(dialog, std::min<UINT>(line, b->LineCount()));
  return TRUE;
}

// --- Find and Replace: the find text, the replacement and the options -------------------

// What to look for: a selection within a line, else the word at the caret, else the last.
std::string FindTextToShow(const TextBuffer& b) {
  Range word;
  // A selection across lines fails both tests, since the word at the caret is tried only without a
  // selection, so the last find text is shown.
  if (b.HasSelection() && b.SelectionStart().line == b.SelectionEnd().line) return b.SelectedText();
  if (!b.HasSelection() && WordAt(b, b.caret(), &word)) return b.TextBetween(word.start, word.end);
  return b.find().text;
}

void OnFindInit(HWND dialog, TextBuffer* b) {
  SetDlgItemTextA(dialog, IDC_FINDTEXT, FindTextToShow(*b).c_str());
  if (GetDlgItem(dialog, IDC_REPLACETEXT)) SetDlgItemTextA(dialog, IDC_REPLACETEXT, b->find().replacement.c_str());
  Check(dialog, IDC_MATCHCASE, b->find().matchCase);
  Check(dialog, IDC_WHOLEWORD, b->find().wholeWord);
}

void KeepFindSettings(HWND dialog, TextBuffer* b) {
  b->find().text = ItemText(dialog, IDC_FINDTEXT);
  // FindProc serves both Find and Replace. Where the dialog has no replacement field, the stored
  // replacement is left as it was.
  if (GetDlgItem(dialog, IDC_REPLACETEXT)) b->find().replacement = ItemText(dialog, IDC_REPLACETEXT);
  b->find().matchCase = Checked(dialog, IDC_MATCHCASE);
  b->find().wholeWord = Checked(dialog, IDC_WHOLEWORD);
}

// Ends with the button pressed: the command to carry out.
INT_PTR CALLBACK FindProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) OnFindInit(dialog, Attach(dialog, lParam));
  if (message != WM_COMMAND) return message == WM_INITDIALOG;
  unsigned action = 0;
  switch (LOWORD(wParam)) {
    case IDOK: action = kFindNext; break;
    case IDC_REPLACE: action = kReplace; break;
    case IDC_REPLACEALL: action = kReplaceAllInBuffer; break;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return TRUE;
  }
  // Must come before the command runs: Carry passes Execute only the command number, so the find
  // text and options have to be in the buffer by then.
  KeepFindSettings(dialog, BufferOf(dialog));
  EndDialog(dialog, action);
  return TRUE;
}

// --- Properties: the document's figures, its tab size and switches ----------------------

void OnPropertiesInit(HWND dialog, TextBuffer* b) {
  std::size_t characters = 0;
  // Line ends are not counted and a tab counts as one character, so the figure can be smaller than
  // the file's size.
  for (int l = 0; l < b->LineCount(); ++l) characters += b->Line(l).size();
  std::string summary = std::to_string(b->LineCount()) + " lines, " + std::to_string(characters) +
                        " characters" + (b->Modified() ? ", modified" : "");
  SetDlgItemTextA(dialog, IDC_PROMPT, summary.c_str());
  SetDlgItemInt(dialog, IDC_TABSIZE, b->settings().tabSize, FALSE);
  Check(dialog, IDC_EXPANDTABS, b->settings().expandTabs);
  Check(dialog, IDC_READONLY, b->settings().readOnly);
}

INT_PTR OnPropertiesOk(HWND dialog, TextBuffer* b) {
  BOOL read = FALSE;
  UINT tab = GetDlgItemInt(dialog, IDC_TABSIZE, &read, FALSE);
  // Checked before anything is stored, so a refused OK leaves all three settings unchanged. Tab
  // sizes 1 to 32 pass.
  if (!read || tab < 1 || tab > kLargestTabSize) return Refuse(dialog, IDC_TABSIZE);
  b->settings().tabSize = static_cast<int>(tab);
  b->settings().expandTabs = Checked(dialog, IDC_EXPANDTABS);
  b->settings().readOnly = Checked(dialog, IDC_READONLY);
  EndDialog(dialog, 1);
  return TRUE;
}

// Returns only when the dialog has ended. The owner is the top-level window above the editor,
// which the system disables meanwhile.
INT_PTR Show(HWND editor, int dialog, DLGPROC proc, TextBuffer* buffer) {
  INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(dialog),
                                   GetAncestor(editor, GA_ROOT), proc, reinterpret_cast<LPARAM>(buffer));
  return result < 0 ? 0 : result;  // -1: the dialog could not be made
}

int Carry(unsigned command, HWND editor, TextBuffer* b) {
  switch (command) {
    case kGoToLine: {
      INT_PTR line = Show(editor, IDD_GOTOLINE, OkCancelProc<OnGoToLineInit, OnGoToLineOk>, b);
      if (!line) return 0;
      b->SetCaret({static_cast<int>(line) - 1, 0});
      b->ScrollToCaret();
      return 1;
    }
    case kFind:
    case kFindReplace: {
      int dialog = command == kFind ? IDD_FIND : IDD_REPLACE;
      INT_PTR action = Show(editor, dialog, FindProc, b);
      // The dialog's result is itself a command number, so the result of Find or Replace is
      // whatever the buffer gives for that command.
      return action ? b->Execute(static_cast<unsigned>(action)) : 0;
    }
    case kProperties:
      return static_cast<int>(Show(editor, IDD_PROPERTIES, OkCancelProc<OnPropertiesInit, OnPropertiesOk>, b));
  }
  return 0;
}

}  // namespace

// Taken from the command table, while Carry has its own list of cases: a command marked as a
// dialog there but without a case in Carry gives 0.
bool IsDialogCommand(unsigned command) {
  const CommandRow* row = FindCommand(command);
  return row && row->kind == CommandKind::kDialog;
}

int RunEditorDialog(HWND editor, TextBuffer* buffer, unsigned command) {
  buffer->SetRepeatCount(1);  // a dialog is answered once
  int result = Carry(command, editor, buffer);
  Log(std::string("host dialog ") + CommandName(command) + " -> " + Dec(result));
  return result;
}

}  // namespace qzhost
