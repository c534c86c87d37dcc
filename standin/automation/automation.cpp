#include "standin/automation/automation.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "standin/automation/answers.h"
#include "standin/automation/measure.h"
#include "standin/automation/user_input.h"
#include "standin/base/host_process.h"
#include "standin/base/log.h"

namespace qzhost {
namespace {

const char kChooserCaption[] = "Choose Lua script";
constexpr DWORD kWindowWaitMs = 5000;
constexpr DWORD kPollMs = 20;

// A window that never comes ends the host: nobody is there to answer it.
[[noreturn]] void GiveUp(const std::string& why) { FailAndExit(kStatusTimeout, why); }

// Set before the action thread starts; read by it.
struct Plan {
  std::vector<std::string> actions;
  int runs = 1;
  DWORD guiThread = 0;
  HANDLE thread = nullptr;
} plan;

// The action thread's own.
struct Answering {
  LONG run = 0;            // the run whose windows the actions answer now, from 0
  HWND current = nullptr;  // the window waited for last
  std::set<HWND> boxes;    // answered in this run
} answering;

volatile LONG runsEnded = 0;  // counted by the host's thread

bool IsChooser(HWND w) { return WindowText(w) == kChooserCaption; }

// A box or a dialog of the plug-in's that no action has answered yet in this run.
bool IsUnanswered(HWND w) {
  return !IsChooser(w) && !answering.boxes.count(w) && KindOf(w) != WindowKind::kNone;
}

bool IsBox(HWND w) { return IsUnanswered(w) && !IsDialogKind(KindOf(w)); }
bool IsScriptDialog(HWND w) { return IsUnanswered(w) && IsDialogKind(KindOf(w)); }

struct Search {
  bool (*match)(HWND);
  HWND found;
};

BOOL CALLBACK Visit(HWND w, LPARAM lParam) {
  auto* s = reinterpret_cast<Search*>(lParam);
  if (GetWindowThreadProcessId(w, nullptr) == plan.guiThread && IsWindowVisible(w) && s->match(w)) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

// Null once the run is over with no such window left.
HWND LookForWindow(bool (*match)(HWND), const char* what, DWORD limitMs) {
  for (DWORD waited = 0;; waited += kPollMs) {
    bool last = runsEnded > answering.run;  // read before the look, so the run's windows are all seen
    Search s{match, nullptr};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
    if (s.found || last) return s.found;
    if (waited >= limitMs) GiveUp(std::string("timeout waiting for ") + what);
    Sleep(kPollMs);
  }
}

HWND WaitForWindow(bool (*match)(HWND), const char* what) {
  HWND found = LookForWindow(match, what, kWindowWaitMs);
  if (!found) GiveUp(std::string("no ") + what + " came: the run is over");
  return found;
}

// With no window waited for yet, the keys go to the host's own focus (the editor).
HWND Focused() { return FocusIn(answering.current); }

void Press(const std::string& stroke) {
  HWND target = Focused();
  KeyPosted(stroke);
  PressKey(target, stroke);
}

void Type(const std::string& stroke) {
  if (!TypeKey(stroke)) GiveUp("cannot type " + Quote(stroke));
}

void Click(const std::string& text) {
  HWND button = ButtonLabelled(answering.current, text);
  if (!button) GiveUp("no button " + Quote(text) + " in the current window");
  ClickMiddle(button);
}

HWND ListBoxIn(HWND w) {
  for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (WindowClass(c) == "ListBox") return c;
  return nullptr;
}

void DoubleClickEntry(int index) {
  HWND list = ListBoxIn(answering.current);
  RECT r{};
  if (!list || SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)) == LB_ERR)
    GiveUp("no list entry " + Dec(index) + " in the current window");
  PostClick(list, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, true);
}

void LogChooser() {
  HWND list = GetDlgItem(answering.current, 100);
  std::string line = "action chooser";
  line += " selected=" + Dec(static_cast<long>(SendMessageA(list, LB_GETCURSEL, 0, 0)));
  line += " focus=" + Dec(GetDlgCtrlID(Focused()));
  line += " items";
  for (LRESULT i = 0, n = SendMessageA(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
    char text[512] = {};
    if (SendMessageA(list, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof text))
      SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    line += " " + Quote(text);
  }
  Log(line);
}

int TextWidthIn(HWND window, const std::string& text) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size.cx;
}

// Whether the widest entry can be seen whole: it fits, or it can be scrolled to, since
// the horizontal scroll range, which the list box takes from its extent, reaches past it.
void LogChooserWidth() {
  HWND list = GetDlgItem(answering.current, 100);
  int widest = 0;
  for (int i = 0, n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); i < n; ++i)
    widest = std::max(widest, TextWidthIn(list, ListEntry(list, i)));
  RECT client{};
  GetClientRect(list, &client);
  SCROLLINFO scroll{};
  scroll.cbSize = sizeof scroll;
  scroll.fMask = SIF_RANGE;
  int range = GetScrollInfo(list, SB_HORZ, &scroll) ? scroll.nMax + 1 : 0;
  const char* seen = widest <= client.right ? "fits" : range >= widest ? "reachable" : "clipped";
  Log("action chooser width widest=" + Dec(widest) + " shown=" + Dec(client.right) +
      " scroll=" + Dec(range) + " " + seen);
}

void LogAnswering() {
  LogWindow(answering.current, KindOf(answering.current));
  answering.boxes.insert(answering.current);
}

void WaitClosed() {
  HWND window = answering.current;
  for (DWORD waited = 0; IsWindow(window) && IsWindowVisible(window); waited += kPollMs) {
    if (waited >= kWindowWaitMs) GiveUp("timeout waiting for the window to close");
    Sleep(kPollMs);
  }
}

// A script that vanishes between the listing and the run.
void Delete(const std::string& name) {
  std::string path = BesideHost("plugins\\QZLuaScripts\\" + name);
  if (!DeleteFileA(path.c_str()))
    GiveUp("cannot delete " + Quote(path) + " error=" + Dec(GetLastError()));
}

void Pause(const std::string& file) {
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) GiveUp("cannot create " + Quote(file));
  CloseHandle(h);
  while (GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES) Sleep(kPollMs);
}

// Splits "verb argument": the argument is the rest of the text after one blank.
void Split(const std::string& action, std::string* verb, std::string* arg) {
  std::size_t blank = action.find(' ');
  *verb = action.substr(0, blank);
  *arg = blank == std::string::npos ? "" : action.substr(blank + 1);
}

void AnswerChooser(const std::string&) {
  answering.current = WaitForWindow(IsChooser, "chooser");
  LogChooser();
  LogChooserWidth();
}

// Picks the entry as a user would: Down or Up until it is selected, then Enter.
void Choose(const std::string& name) {
  AnswerChooser(name);
  HWND list = GetDlgItem(answering.current, 100);
  LRESULT wanted = SendMessageA(list, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(name.c_str()));
  if (wanted == LB_ERR) GiveUp("no entry " + Quote(name) + " in the chooser");
  Log("action choose " + name);
  LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
  for (; selected < wanted; ++selected) Press("Down");
  for (; selected > wanted; --selected) Press("Up");
  Press("Enter");
}

void AnswerBox(const std::string&) {
  answering.current = WaitForWindow(IsBox, "message box");
  LogAnswering();
}

void AnswerDialog(const std::string&) {
  answering.current = WaitForWindow(IsScriptDialog, "dialog");
  LogAnswering();
}

// Each box and dialog in turn, with the next answer of the list, past it with Enter.
void AnswerEach(const std::string& list) {
  std::vector<std::string> answers;
  std::string why;
  ParseAnswers(list, &answers, &why);  // checked before the thread started
  for (std::size_t next = 0; (answering.current = LookForWindow(IsUnanswered, "window", INFINITE));) {
    LogAnswering();
    std::string answer = next < answers.size() ? answers[next++] : "";
    if (!GiveAnswer(answering.current, KindOf(answering.current), answer, &why)) GiveUp(why);
  }
}

// For a script whose boxes nobody counted: each is answered with Enter, its default.
void AnswerEveryBox(const std::string&) { AnswerEach(""); }

void Closed(const std::string&) {
  WaitClosed();
  Log("action closed");
}

void NextRun(const std::string&) {}  // parts the list; see ActionsOfRun

void DoubleClick(const std::string& entry) { DoubleClickEntry(std::atoi(entry.c_str())); }
void Wait(const std::string& ms) { Sleep(std::atoi(ms.c_str())); }

enum class Argument { kAny, kText, kNumber, kKey, kAnswers };

struct Verb {
  const char* name;
  Argument argument;
  bool announced;  // logged as "action ..." before its effects, which may follow at once
  void (*perform)(const std::string& argument);
  const char* usage;
  const char* help;
};

const Verb kVerbs[] = {
    {"chooser", Argument::kAny, false, AnswerChooser, "chooser",
     "wait for the \"Choose Lua script\" window; log its entries,\n"
     "its selection and its focus"},
    {"choose", Argument::kText, false, Choose, "choose NAME",
     "wait for the chooser, then select NAME with Down or Up and\n"
     "press Enter: runs that script"},
    {"box", Argument::kAny, false, AnswerBox, "box",
     "wait for a message box not answered yet, or an editor\n"
     "command's dialog; log its caption and text"},
    {"boxes", Argument::kAny, false, AnswerEveryBox, "boxes",
     "until the run is over, log each message box, editor dialog\n"
     "or dialog of the plug-in's as it comes and press Enter in it"},
    {"dialog", Argument::kAny, false, AnswerDialog, "dialog",
     "wait for a dialog of qz.input, qz.choose or qz.show (or the\n"
     "console's) not answered yet; log its kind and texts"},
    {"answers", Argument::kAnswers, false, AnswerEach, "answers LIST",
     "until the run is over, log each message box and dialog as\n"
     "it comes and answer it with the next of LIST, a list like\n"
     "yes;no;text:42;choose:3;cancel;ok (text:T types T over the\n"
     "input's text, choose:N picks entry N from 1); past the list,\n"
     "press Enter, the default button"},
    {"key", Argument::kKey, true, Press, "key K",
     "press K in the focused control: Enter, Escape, Tab, Space,\n"
     "Up, Down, Left, Right, Home, End, F1..F12, a letter or a\n"
     "digit; Alt+K holds Alt. Before a window is waited for, the\n"
     "keys go to the host's editor"},
    {"type", Argument::kKey, true, Type, "type K",
     "type K through the system's input, without waiting: it\n"
     "reaches whichever window has the focus when the host takes\n"
     "it, even from a host that a script keeps busy; Ctrl+K holds\n"
     "Ctrl (type Ctrl+Z)"},
    {"click", Argument::kText, true, Click, "click TEXT",
     "click the button labelled TEXT in the window waited for"},
    {"dblclick", Argument::kNumber, true, DoubleClick, "dblclick N",
     "double-click entry N, from 0, of that window's list box"},
    {"closed", Argument::kAny, false, Closed, "closed", "wait until that window is gone"},
    {"sleep", Argument::kNumber, true, Wait, "sleep MS", "wait MS milliseconds"},
    {"pause", Argument::kText, true, Pause, "pause FILE",
     "create FILE (in the current folder, unless its path is\n"
     "absolute) and wait until someone deletes it"},
    {"delete", Argument::kText, true, Delete, "delete NAME",
     "delete the file NAME of the script folder: a script that\n"
     "vanishes after the listing"},
    {"next-run", Argument::kAny, false, NextRun, "next-run",
     "the actions after it answer the next run (--runs); the last\n"
     "part answers the runs after. With none, each run gets all"},
};

const Verb* FindVerb(const std::string& name) {
  for (const Verb& verb : kVerbs)
    if (name == verb.name) return &verb;
  return nullptr;
}

bool Accepts(Argument kind, const std::string& arg) {
  switch (kind) {
    case Argument::kAny: return true;
    case Argument::kText: return !arg.empty();
    case Argument::kNumber: return !arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos;
    case Argument::kKey: return IsKeyStroke(arg);
    case Argument::kAnswers: {
      std::vector<std::string> answers;
      std::string why;
      return ParseAnswers(arg, &answers, &why);
    }
  }
  return false;
}

void Perform(const std::string& action) {
  std::string name, arg;
  Split(action, &name, &arg);
  const Verb* verb = FindVerb(name);  // checked before the thread started
  if (verb->announced) Log("action " + action);
  verb->perform(arg);
}

// The next run's windows come only after this one's are gone.
void WaitForRunEnd() {
  while (runsEnded <= answering.run) Sleep(1);
}

std::vector<std::string> ActionsOfRun(LONG run) {
  std::vector<std::vector<std::string>> parts(1);
  for (const std::string& a : plan.actions) {
    if (a == "next-run") parts.emplace_back();
    else parts.back().push_back(a);
  }
  return parts[std::min<std::size_t>(run, parts.size() - 1)];
}

DWORD WINAPI ActionThread(void*) {
  for (answering.run = 0; answering.run < plan.runs; ++answering.run) {
    answering.boxes.clear();  // a handle may come back in a later run
    for (const std::string& a : ActionsOfRun(answering.run)) Perform(a);
    if (answering.run + 1 < plan.runs) WaitForRunEnd();
  }
  return 0;
}

}  // namespace

bool CheckActions(const std::vector<std::string>& list, std::string* error) {
  for (const std::string& a : list) {
    std::string name, arg;
    Split(a, &name, &arg);
    const Verb* verb = FindVerb(name);
    if (verb && Accepts(verb->argument, arg)) continue;
    *error = "bad action " + Quote(a);
    return false;
  }
  return true;
}

std::vector<HelpEntry> ActionsHelp() {
  std::vector<HelpEntry> help;
  for (const Verb& verb : kVerbs) help.push_back({verb.usage, verb.help});
  return help;
}

void StartActions(const std::vector<std::string>& list, int runCount) {
  plan.actions = list;
  plan.runs = runCount;
  plan.guiThread = GetCurrentThreadId();
  if (plan.actions.empty()) return;
  StartUserInput(plan.guiThread);
  plan.thread = CreateThread(nullptr, 0, ActionThread, nullptr, 0, nullptr);
}

void RunEnded() { InterlockedIncrement(&runsEnded); }

void WaitForActions() {
  while (plan.thread &&
         MsgWaitForMultipleObjects(1, &plan.thread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

void ReleaseActions() {
  StopUserInput();
  if (plan.thread) CloseHandle(plan.thread);  // a thread still waiting ends with the process
  plan.thread = nullptr;
}

}  // namespace qzhost
