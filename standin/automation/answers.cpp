/*
 * Recognises the windows that the plug-in opens, logs what they show and answers them as a user
 * would, with keys and clicks. ParseAnswers checks the form of a whole list of answers beforehand;
 * whether an answer fits the window is known only when GiveAnswer meets it. KindOf comes first for
 * a window, because LogWindow and GiveAnswer take its result on trust and look up the controls
 * that this kind has. Failures come back as false with the reason in *why.
 */
#include "standin/automation/answers.h"

#include <algorithm>
#include <cstdlib>

#include "standin/automation/user_input.h"
#include "standin/base/log.h"

namespace qzhost {
namespace {

// The ids the plug-in gives its windows' controls; a message box keeps its text in a static
// of id 0xFFFF (100 under wine).
constexpr int kPromptId = 110, kInputBoxId = 111, kChoiceListId = 112, kReportBoxId = 113;
constexpr int kBoxTextId = 0xFFFF, kBoxTextIdUnderWine = 100;
constexpr std::size_t kItemsLogged = 50;
constexpr std::size_t kTextLogged = (1 << 20) + 1024;  // the console's MiB and its note

// The start of a long text, and how long it is: a 16 MiB report need not be copied whole.
std::string QuotedStart(HWND w) {
  std::size_t length = static_cast<std::size_t>(SendMessageA(w, WM_GETTEXTLENGTH, 0, 0));
  // The extra byte is for the terminating zero, which WM_GETTEXT writes but does not count, so the
  // resize drops it. A text of 2000000 bytes is logged as its first 1049600 and then "...
  // bytes=2000000".
  std::string text(std::min(length, kTextLogged) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      SendMessageA(w, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  if (length <= kTextLogged) return Quote(text);
  return Quote(text) + "... bytes=" + Dec(static_cast<long>(length));
}

bool Has(HWND w, int id) { return GetDlgItem(w, id) != nullptr; }

// Gives, for example, "owner=main:disabled"; a modal window keeps its owner disabled, so the state
// shows whether it blocks the host.
std::string OwnerField(HWND w) {
  HWND owner = GetWindow(w, GW_OWNER);
  if (!owner) return "owner=0";
  std::string name = WindowClass(owner) == "QZHostMain" ? "main" : Hex(reinterpret_cast<unsigned long>(owner));
  return "owner=" + name + (IsWindowEnabled(owner) ? ":enabled" : ":disabled");
}

void Press(HWND w, const std::string& key) { PressKey(FocusIn(w), key); }

std::string ListEntries(HWND list) {
  std::string entries;
  LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n && static_cast<std::size_t>(i) < kItemsLogged; ++i)
    entries += " " + Quote(ListEntry(list, static_cast<int>(i)));
  // A list of 50 entries is logged whole; with 51 the last is replaced by the dots.
  if (static_cast<std::size_t>(n) > kItemsLogged) entries += " ...";
  return entries;
}

// Buttons are found by their English captions. A "yes" for a box without a Yes button fails, as do
// text: and choose: answers, which name no button.
bool BoxAnswer(HWND w, WindowKind kind, const std::string& answer, std::string* why) {
  const char* button = answer == "yes" ? "Yes" : answer == "no" ? "No" : answer == "cancel" ? "Cancel" : nullptr;
  HWND found = button ? ButtonLabelled(w, button) : nullptr;
  if (!found) {
    *why = "the answer " + Quote(answer) + " does not fit a " + KindName(kind) + " box";
    return false;
  }
  ClickMiddle(found);
  return true;
}

bool DialogAnswer(HWND w, WindowKind kind, const std::string& answer, std::string* why) {
  if (answer == "cancel") {
    Press(w, "Escape");
    return true;
  }
  if (kind == WindowKind::kInput && answer.rfind("text:", 0) == 0) {
    std::string text = answer.substr(5);
    // Typing nothing would leave the preset text in place, so an empty answer sends a backspace,
    // which deletes the selection.
    TypeCharacters(GetDlgItem(w, kInputBoxId), text.empty() ? std::string("\b") : text);  // over the selection
    Press(w, "Enter");
    return true;
  }
  if (kind == WindowKind::kChoose && answer.rfind("choose:", 0) == 0) {
    HWND list = GetDlgItem(w, kChoiceListId);
    long entry = std::atol(answer.c_str() + 7);
    // Answers count from 1 and the list box from 0, so "choose:3" selects index 2. Zero is stopped
    // before the message is sent, since index -1 would clear the selection; a number past the end
    // comes back as LB_ERR.
    if (entry < 1 || SendMessageA(list, LB_SETCURSEL, entry - 1, 0) == LB_ERR) {
      *why = "no entry " + Dec(entry) + " to choose";
      return false;
    }
    Press(w, "Enter");
    return true;
  }
  *why = "the answer " + Quote(answer) + " does not fit a " + KindName(kind) + " dialog";
  return false;
}

// Checks the form alone: "text:" with nothing after it is a valid empty text, "choose:" needs
// digits, and "choose:0" passes here but is refused by DialogAnswer.
bool IsAnswer(const std::string& a) {
  if (a == "yes" || a == "no" || a == "cancel" || a == "ok" || a.rfind("text:", 0) == 0) return true;
  if (a.rfind("choose:", 0) != 0 || a.size() == 7) return false;
  return a.find_first_not_of("0123456789", 7) == std::string::npos;
}

}  // namespace

std::string WindowClass(HWND w) {
  // Zero-filled, so a failed call gives an empty name that matches no class.
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

std::string WindowText(HWND w) {
  std::string text(static_cast<std::size_t>(SendMessageA(w, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      SendMessageA(w, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// LB_GETTEXT takes no buffer size, so the buffer must be made from LB_GETTEXTLEN first, with a
// byte for the zero. The index counts from 0 and must be below the list's count, as ListEntries
// keeps it.
std::string ListEntry(HWND list, int index) {
  std::string text(static_cast<std::size_t>(SendMessageA(list, LB_GETTEXTLEN, index, 0)) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// Looks at direct children in their window order and returns the first match, or null. The '&'
// that marks an access key is ignored, so "Yes" finds "&Yes"; a caller may also give the label
// with its '&'.
HWND ButtonLabelled(HWND w, const std::string& text) {
  for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    std::string label = WindowText(c), plain;
    for (char ch : label)
      if (ch != '&') plain += ch;
    if (WindowClass(c) == "Button" && (label == text || plain == text)) return c;
  }
  return nullptr;
}

// The plug-in's own dialogs are told apart first, by the control that each one has. What remains
// must have a message box's text to count as a box; Yes with Cancel makes it an ask, Yes alone a
// question. Any other window is kNone.
WindowKind KindOf(HWND w) {
  if (WindowClass(w) != "#32770") return WindowKind::kNone;
  if (Has(w, kInputBoxId)) return WindowKind::kInput;
  if (Has(w, kChoiceListId)) return WindowKind::kChoose;
  if (Has(w, kReportBoxId)) return WindowKind::kShow;
  if (!Has(w, kBoxTextId) && !Has(w, kBoxTextIdUnderWine)) return WindowKind::kNone;
  if (Has(w, IDYES)) return Has(w, IDCANCEL) ? WindowKind::kAsk : WindowKind::kQuestion;
  return WindowKind::kBox;
}

const char* KindName(WindowKind kind) {
  switch (kind) {
    case WindowKind::kBox: return "box";
    case WindowKind::kQuestion: return "question";
    case WindowKind::kAsk: return "ask";
    case WindowKind::kInput: return "input";
    case WindowKind::kChoose: return "choose";
    case WindowKind::kShow: return "show";
    case WindowKind::kNone: break;
  }
  return "none";
}

// Decides the route in GiveAnswer: these kinds are answered by keys, message boxes by a click on a
// button.
bool IsDialogKind(WindowKind kind) {
  return kind == WindowKind::kInput || kind == WindowKind::kChoose || kind == WindowKind::kShow;
}

// "yes;choose:2" gives two answers. An empty list is valid and gives none, but "yes;" fails,
// because an empty answer follows the last ';'. A text cannot contain ';', which always separates.
// After a failure, answers holds those before the bad one.
bool ParseAnswers(const std::string& list, std::vector<std::string>* answers, std::string* why) {
  answers->clear();
  if (list.empty()) return true;
  for (std::size_t start = 0;;) {
    std::size_t end = list.find(';', start);
    std::string answer = list.substr(start, end == std::string::npos ? end : end - start);
    if (!IsAnswer(answer)) {
      *why = "bad answer " + Quote(answer) + " (yes, no, cancel, ok, text:TEXT or choose:N)";
      return false;
    }
    answers->push_back(answer);
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

void LogWindow(HWND w, WindowKind kind) {
  std::string caption = Quote(WindowText(w)), owner = OwnerField(w);
  switch (kind) {
    case WindowKind::kInput:
      Log("action dialog input " + owner + " caption=" + caption + " prompt=" +
          Quote(WindowText(GetDlgItem(w, kPromptId))) + " text=" + QuotedStart(GetDlgItem(w, kInputBoxId)));
      return;
    case WindowKind::kChoose: {
      HWND list = GetDlgItem(w, kChoiceListId);
      // The selection is logged counting from 1, as in choose:N; with nothing selected
      // LB_GETCURSEL gives -1, logged as 0.
      Log("action dialog choose " + owner + " caption=" + caption + " prompt=" +
          Quote(WindowText(GetDlgItem(w, kPromptId))) + " selected=" +
          Dec(static_cast<long>(SendMessageA(list, LB_GETCURSEL, 0, 0)) + 1) + " count=" +
          Dec(static_cast<long>(SendMessageA(list, LB_GETCOUNT, 0, 0))) + " items" + ListEntries(list));
      return;
    }
    case WindowKind::kShow:
      Log("action dialog show " + owner + " caption=" + caption + " text=" +
          QuotedStart(GetDlgItem(w, kReportBoxId)));
      return;
    default: {
      HWND text = GetDlgItem(w, kBoxTextId);
      if (!text) text = GetDlgItem(w, kBoxTextIdUnderWine);
      Log("action box caption=" + caption + " text=" + Quote(WindowText(text)) + " " + owner);
    }
  }
}

// Logged before it is tried, so a refused answer is in the log too. True means that the keys or
// the click were sent, not that the window has closed.
bool GiveAnswer(HWND w, WindowKind kind, const std::string& answer, std::string* why) {
  Log("action answer " + (answer.empty() ? std::string("Enter (the default)") : answer));
  if (answer.empty() || answer == "ok") {  // the default button, in a box or a dialog
    Press(w, "Enter");
    return true;
  }
  return IsDialogKind(kind) ? DialogAnswer(w, kind, answer, why) : BoxAnswer(w, kind, answer, why);
}

}  // namespace qzhost
