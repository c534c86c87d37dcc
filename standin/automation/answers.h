// The plug-in's windows that wait for the user, as the actions find, log and answer them:
// message boxes (the plug-in's own, QZ_MsgBox's, qz.ask's, the runaway question) and the
// dialogs of qz.input, qz.choose and qz.show, which the console's output uses too.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qzhost {

std::string WindowClass(HWND window);
std::string WindowText(HWND window);  // the whole text, however long
std::string ListEntry(HWND list, int index);  // a list box's entry, likewise
HWND ButtonLabelled(HWND window, const std::string& text);  // "OK" finds "&OK" too; or null

enum class WindowKind { kNone, kBox, kQuestion, kAsk, kInput, kChoose, kShow };

// kBox: OK only; kQuestion: Yes and No; kAsk: Yes, No and Cancel. kNone for the chooser
// and every other window.
WindowKind KindOf(HWND window);
const char* KindName(WindowKind kind);  // box, question, ask, input, choose, show
bool IsDialogKind(WindowKind kind);      // input, choose or show: a dialog, not a box

// An answers list, "yes;no;text:42;choose:3;cancel;ok", split; false, with why, for a bad one.
bool ParseAnswers(const std::string& list, std::vector<std::string>* answers, std::string* why);

// "action box caption=... text=... owner=main:disabled" for a box; for a dialog "action dialog
// KIND owner=... caption=..." and its texts: the prompt and the edit box's text, the list's
// selection and entries, or the text window's text.
void LogWindow(HWND window, WindowKind kind);

// As a user would: a button, the keys to the focus, the text typed into the edit box, the
// entry selected and Enter. An empty answer is Enter, the default button. False, with why,
// for an answer that does not fit the window.
bool GiveAnswer(HWND window, WindowKind kind, const std::string& answer, std::string* why);

}  // namespace qzhost
