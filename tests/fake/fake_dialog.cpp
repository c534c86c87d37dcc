// The fake's dialogs and message loop: a small model of what Windows does for a
// modeless dialog driven by its own loop. The dialog and its controls are made
// from the template; the queued user input travels through the accelerator,
// the dialog keys and the controls as it would on Windows.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "tests/fake/fake_host.h"

namespace fake {
namespace {

constexpr std::uint32_t kDsSetFont = 0x40;
constexpr std::uint32_t kWsTabStop = 0x00010000;
constexpr std::uint32_t kBsDefPushButton = 0x1;
constexpr std::uint16_t kButtonAtom = 0x0080, kEditAtom = 0x0081, kListBoxAtom = 0x0083;
// Not a Win32 flag in this use: the model carries the Ctrl state in lParam, and
// TranslateAccelerator reads it there.
constexpr LParam kCtrlHeld = 0x10000000;  // in a queued key down: Ctrl is held
constexpr char kBackspace = 8;
constexpr std::uint8_t kFAlt = 0x10;
constexpr LResult kLbErr = -1, kLbErrSpace = -2;

// Packs two 16-bit halves as Win32's MAKEWPARAM does: low 2 and high 1 give 0x10002.
WParam MakeWParam(unsigned low, unsigned high) { return (low & 0xFFFF) | ((high & 0xFFFF) << 16); }

// Reads a binary dialog template front to back as little-endian words. It knows no length, so the
// bytes must hold a complete template.
class TemplateReader {
 public:
  explicit TemplateReader(const std::uint8_t* bytes) : bytes_(bytes) {}
  std::uint16_t Word() {
    std::uint16_t value = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return value;
  }
  std::uint32_t Dword() {
    // The low half is read in a statement of its own: within one expression the two Word() calls
    // could run in either order and swap the halves.
    std::uint32_t low = Word();
    return low | (static_cast<std::uint32_t>(Word()) << 16);
  }
  std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
  std::string String() {
    std::string text;
    // The terminating zero is consumed too, so the reader then stands on the next field. Each
    // UTF-16 unit from 128 up becomes one '?'.
    for (std::uint16_t c = Word(); c; c = Word()) text += c < 128 ? static_cast<char>(c) : '?';
    return text;
  }
  // A class or title: 0xFFFF and an ordinal, or a string; gives the ordinal or 0.
  std::uint16_t OrdinalOrString(std::string* text) {
    // Only peeks, so that String can still read the word as a character. The bytes FF FF 81 00
    // give 0x81 and leave *text untouched; an empty string, 00 00, gives 0.
    if (bytes_[at_] == 0xFF && bytes_[at_ + 1] == 0xFF) {
      Word();
      return Word();
    }
    *text = String();
    return 0;
  }
  // Rounds the offset up to a multiple of four: 18 becomes 20, and 20 stays 20. It counts from the
  // template's start, not from the memory address.
  void AlignToDword() { at_ = (at_ + 3) & ~std::size_t{3}; }
  std::size_t at() const { return at_; }

 private:
  const std::uint8_t* bytes_;
  std::size_t at_ = 0;
};

TemplateItem ReadItem(TemplateReader& in) {
  TemplateItem item{};
  // Item templates start on a DWORD boundary, and the strings before them can end off it. The
  // offset is taken after this padding, so it names the item's first real byte.
  in.AlignToDword();
  item.offset = in.at();
  item.style = in.Dword();
  item.extendedStyle = in.Dword();
  item.x = in.Short();
  item.y = in.Short();
  item.width = in.Short();
  item.height = in.Short();
  item.id = in.Word();
  item.classAtom = in.OrdinalOrString(&item.className);
  in.OrdinalOrString(&item.text);
  item.creationDataSize = in.Word();
  item.end = in.at();
  return item;
}

using State = Host::DialogState;

LResult SendToDialog(const State& d, int id, unsigned code, Window from) {
  return host().Send(d.window, sys::kWmCommand, MakeWParam(id, code), static_cast<LParam>(from));
}

// A list box: entries, one selection, arrow keys, double-click (whose lParam
// is the entry's index, standing in for the pointer's position).
LResult ListBoxProc(State& d, Window list, int id, unsigned message, WParam wParam, LParam lParam) {
  auto count = static_cast<int>(d.items.size());
  // Stands for a choice by the user, so it notifies the dialog, but only when the selection really
  // changes. LB_SETCURSEL below bypasses it, as on Windows, where a selection set by program sends
  // no LBN_SELCHANGE.
  auto select = [&](int index) {
    if (index < 0 || index >= count || index == d.selection) return;
    d.selection = index;
    SendToDialog(d, id, kLbnSelChange, list);
  };
  switch (message) {
    case sys::kLbAddString:
      // Tested before adding: exactly listBoxRoom entries fit, and the next one is refused with
      // LB_ERRSPACE.
      if (d.items.size() >= host().listBoxRoom) return kLbErrSpace;
      d.items.emplace_back(reinterpret_cast<const char*>(lParam));
      // Adds 1 only while redrawing is on, which shows whether the list was filled with redrawing
      // switched off.
      d.addsWhileRedrawn += d.redraw;
      // The count was taken before the entry went in, so it is the new entry's index: 0 for the
      // first.
      return count;
    case sys::kLbSetCurSel:
      // An index at or past the end clears the selection and answers LB_ERR; with three entries,
      // index 3 does so.
      d.selection = wParam < static_cast<WParam>(count) ? static_cast<int>(wParam) : -1;
      return d.selection < 0 ? kLbErr : d.selection;
    case sys::kLbGetCurSel:
      return d.selection < 0 ? kLbErr : d.selection;
    case sys::kLbSetHorizontalExtent:
      d.horizontalExtent = static_cast<int>(wParam);
      return 0;
    case sys::kLbInitStorage:
      d.storageAsked = wParam;
      return 0;
    case sys::kWmSetRedraw:
      d.redraw = wParam != 0;
      return 0;
    case kWmKeyDown:
      // Nothing wraps here. Down on the last entry asks for index count, and Up on the first for
      // -1; select refuses both.
      if (wParam == kVkDown) select(d.selection < 0 ? 0 : d.selection + 1);
      if (wParam == kVkUp) select(d.selection - 1);
      return 0;
    case kWmChar:  // the next entry after the selection that starts with the letter
      // With four entries and entry 2 selected, it tries 3, 0, 1 and then 2 itself. In an empty
      // list the loop never runs, so there is no remainder by zero.
      for (int step = 1; step <= count; ++step) {
        int at = (d.selection + step) % count;
        if (!d.items[at].empty() && std::tolower(static_cast<unsigned char>(d.items[at][0])) ==
                                        std::tolower(static_cast<int>(wParam))) {
          select(at);
          break;
        }
      }
      return 0;
    case kWmLButtonDblClk:
      d.focus = list;
      // The selection changes before the double-click is reported, so a dialog that asks for the
      // current entry in its LBN_DBLCLK handler gets the one clicked.
      select(static_cast<int>(lParam));
      SendToDialog(d, id, kLbnDblClk, list);
      return 0;
  }
  return 0;
}

// An edit box: its text is the window's, a character typed replaces the selection, and a
// backspace takes the selection or the character before it away.
LResult EditProc(State& d, Window edit, int id, unsigned message, WParam wParam, LParam lParam) {
  // A reference into the host's table, so what is typed here is what GetWindowText returns.
  std::string& text = host().windowTexts[edit];
  auto clampTo = [&](int at) { return at < 0 || at > static_cast<int>(text.size()) ? static_cast<int>(text.size()) : at; };  // -1: the end
  switch (message) {
    case sys::kEmSetSel:
      // Kept as given and clamped only when a character arrives, so -1 means the end of the text
      // as it is then.
      d.editSelection = {static_cast<int>(wParam), static_cast<int>(lParam)};
      return 0;
    case sys::kEmSetLimitText:
      d.editLimit = wParam;
      return 0;
    case sys::kWmSetFont:
      d.fonts[id] = wParam;
      return 0;
    case kWmChar: {
      // Either end may be the larger one. A selection of 0 to -1 in "abc" becomes 0 to 3, the
      // whole text.
      int anchor = clampTo(d.editSelection.first), caret = clampTo(d.editSelection.second);
      int from = std::min(anchor, caret), to = std::max(anchor, caret);
      if (static_cast<char>(wParam) == kBackspace) {
        // Without a selection, backspace widens the empty range by one to the left: caret 2 in
        // "abc" leaves "ac". At the start nothing is erased.
        if (from == to && from > 0) --from;
        text.erase(from, to - from);
      } else {
        // What counts is the length without the selection. With limit 5 and five characters,
        // typing over two selected ones works (3 < 5), while typing with none selected is dropped.
        // A limit of 0 means no limit.
        if (d.editLimit && text.size() - (to - from) >= d.editLimit) return 0;  // full
        text.replace(from, to - from, 1, static_cast<char>(wParam));
        ++from;
      }
      d.editSelection = {from, from};
      // SetWindowText keeps the same copy by control id, so typed and set texts are found in one
      // place.
      d.texts[id] = text;
      return 0;
    }
  }
  return 0;
}

// Any other control: only its font is kept.
LResult OtherControlProc(State& d, int id, unsigned message, WParam wParam) {
  if (message == sys::kWmSetFont) d.fonts[id] = wParam;
  return 0;
}

// A push button: a click takes the focus and tells the dialog.
LResult ButtonProc(State& d, Window button, int id, unsigned message) {
  if (message != kWmLButtonUp) return 0;
  // The focus moves before the command is sent, so the dialog's handler already finds it on the
  // button.
  d.focus = button;
  SendToDialog(d, id, sys::kBnClicked, button);
  return 0;
}

// The dialog window: its procedure first, then what the system does by default.
LResult DialogWindowProc(State& d, Window dialog, unsigned message, WParam wParam, LParam lParam) {
  // Recorded before the procedure runs, so commands it handles are listed as well as those it
  // ignores.
  if (message == sys::kWmCommand) d.commands.emplace_back(wParam & 0xFFFF, (wParam >> 16) & 0xFFFF);
  // A true answer means handled and stops the default steps below. Unhandled, Alt+F4 passes
  // through three messages: WM_SYSCOMMAND, then WM_CLOSE, then a click on Cancel.
  if (d.procedure(dialog, message, wParam, lParam)) return 1;
  // The system uses the low four bits of this wParam itself, so they are masked off before
  // comparing.
  if (message == kWmSysCommand && (wParam & 0xFFF0) == kScClose) {
    return host().Send(dialog, sys::kWmClose, 0, 0);
  }
  if (message == sys::kWmClose) {
    return SendToDialog(d, kIdCancel, sys::kBnClicked, host().Child(dialog, kIdCancel));
  }
  return 0;
}

// The far edges are computed in dialog units first and then mapped, so the pixel width is the
// difference of two rounded edges, not a rounded width.
sys::Rect Mapped(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height) {
  sys::Rect r{x, y, x + width, y + height};
  sys::Window none = 0;
  sys::MapDialogRect(none, &r);
  return r;
}

// The procedures capture the shared state, which keeps it alive for as long as a control's window
// has its procedure, even when a newer dialog has replaced it in the host. If ids repeat, controls
// holds the last one made.
void MakeControl(const std::shared_ptr<State>& d, const TemplateItem& item) {
  int id = item.id;
  WindowProc proc = [d, id](Window, unsigned message, WParam wParam, LParam) {
    return OtherControlProc(*d, id, message, wParam);
  };
  if (item.classAtom == kEditAtom) {
    proc = [d, id](Window self, unsigned message, WParam wParam, LParam lParam) {
      return EditProc(*d, self, id, message, wParam, lParam);
    };
  } else if (item.classAtom == kListBoxAtom) {
    proc = [d, id](Window self, unsigned message, WParam wParam, LParam lParam) {
      return ListBoxProc(*d, self, id, message, wParam, lParam);
    };
  } else if (item.classAtom == kButtonAtom) {
    proc = [d, id](Window self, unsigned message, WParam, LParam) {
      return ButtonProc(*d, self, id, message);
    };
  }
  Window control = host().AddWindow(proc, d->window, id);
  d->controls[id] = control;
  host().windowTexts[control] = item.text;
  host().windowRects[control] = Mapped(item.x, item.y, item.width, item.height);
}

// Where DS_CENTER puts the dialog: in the middle of the work area.
sys::Rect CenteredWindow(const ParsedTemplate& t) {
  sys::Rect client = Mapped(0, 0, t.width, t.height);
  // The template gives the client area only; the frame counts on both sides, the caption once.
  int width = client.right + 2 * kFrame, height = client.bottom + kCaption + 2 * kFrame;
  const sys::Rect& area = host().workArea;
  // In an area from 0 to 1000, a window 400 wide gets left 300 and right 700.
  int left = area.left + (area.right - area.left - width) / 2;
  int top = area.top + (area.bottom - area.top - height) / 2;
  return sys::Rect{left, top, left + width, top + height};
}

// The font a control draws in: the fixed-pitch one once it was set, else the dialog's.
int WidthInFontOf(Window window, const std::string& line) {
  const State* d = host().dialog.get();
  bool fixed = false;
  if (d) {
    // Fonts are recorded by control id but the caller has a handle, hence the search. A control
    // without a recorded font is measured with the proportional widths.
    for (const auto& [id, control] : d->controls)
      if (control == window && d->fonts.count(id)) fixed = d->fonts.at(id) == kFixedFont;
  }
  int width = 0;
  for (char c : line) width += fixed ? kFixedWidth : CharWidth(c);
  return width;
}

// The template's order is the tab order. Gives 0 if no item has the tab stop style.
Window FirstTabStop(const State& d) {
  for (const TemplateItem& item : d.layout.items) {
    if (item.style & kWsTabStop) return host().Child(d.window, item.id);
  }
  return 0;
}

// The id Enter presses: the focused push button, else the default one, else IDOK.
int EnterId(const State& d) {
  for (const TemplateItem& item : d.layout.items) {
    if (item.classAtom == kButtonAtom && host().Child(d.window, item.id) == d.focus) return item.id;
  }
  for (const TemplateItem& item : d.layout.items) {
    if (item.classAtom == kButtonAtom && (item.style & kBsDefPushButton)) return item.id;
  }
  return 1;
}

void MoveFocusToNextTabStop(State& d) {
  std::vector<Window> stops;
  for (const TemplateItem& item : d.layout.items) {
    if (item.style & kWsTabStop) stops.push_back(host().Child(d.window, item.id));
  }
  // Without this the remainder below would divide by zero.
  if (stops.empty()) return;
  std::size_t at = 0;
  while (at < stops.size() && stops[at] != d.focus) ++at;
  // Wraps around: with three stops and the focus on the last, (2 + 1) % 3 is 0, the first.
  d.focus = stops[(at + 1) % stops.size()];
}

Window ListBoxOf(const State& d) {
  for (const TemplateItem& item : d.layout.items)
    if (item.classAtom == kListBoxAtom) return host().Child(d.window, item.id);
  return 0;
}

// Counts the dialog itself and its direct children, not windows nested deeper.
bool BelongsTo(const State& d, Window window) {
  if (window == d.window) return true;
  auto record = host().windows_.find(window);
  return record != host().windows_.end() && record->second.parent == d.window;
}

// True means the key is used up, and IsDialogMessage then does not deliver it: an edit box never
// sees Enter, Escape or Tab.
bool HandleDialogKey(State& d, WParam key) {
  if (key == kVkReturn) {
    int id = EnterId(d);
    SendToDialog(d, id, sys::kBnClicked, host().Child(d.window, id));
    return true;
  }
  if (key == kVkEscape) {
    SendToDialog(d, kIdCancel, sys::kBnClicked, host().Child(d.window, kIdCancel));
    return true;
  }
  if (key == kVkTab) {
    MoveFocusToNextTabStop(d);
    return true;
  }
  return false;
}

}  // namespace

// The reader only moves forward, so the fields must be read in exactly the order in which a
// DLGTEMPLATE stores them.
ParsedTemplate ParseDialogTemplate(const std::uint8_t* bytes) {
  TemplateReader in(bytes);
  ParsedTemplate t{};
  t.style = in.Dword();
  t.extendedStyle = in.Dword();
  t.itemCount = in.Word();
  t.x = in.Short();
  t.y = in.Short();
  t.width = in.Short();
  t.height = in.Short();
  // Takes the menu and class names just to get past them; only their ordinals are kept.
  std::string named;
  t.menu = in.OrdinalOrString(&named);
  t.windowClass = in.OrdinalOrString(&named);
  t.caption = in.String();
  // Size and font name are in the template only with this style. Reading them without it would eat
  // into the first item.
  if (t.style & kDsSetFont) {
    t.pointSize = in.Word();
    t.font = in.String();
  }
  for (std::uint16_t i = 0; i < t.itemCount; ++i) t.items.push_back(ReadItem(in));
  t.size = in.at();
  return t;
}

// An input holds the control (0: whatever has the focus when it is read), message, wParam, lParam
// and the number of the dialog it is meant for. GetMessage holds it back until that many dialogs
// have been made.
void Host::PressKey(std::uint16_t key) { queue.push_back({0, kWmKeyDown, key, 0, inputFor}); }
void Host::PressCtrl(std::uint16_t key) { queue.push_back({0, kWmKeyDown, key, kCtrlHeld, inputFor}); }
void Host::TypeText(const std::string& text) {
  // The cast keeps a character above 127 from turning into a huge value by sign extension.
  for (char c : text) queue.push_back({0, kWmChar, static_cast<unsigned char>(c), 0, inputFor});
}
void Host::PressAltF4() { queue.push_back({0, kWmSysKeyDown, kVkF4, 0, inputFor}); }
void Host::Click(int control) { queue.push_back({control, kWmLButtonUp, 0, 0, inputFor}); }
// kTheListBox is a marker, not a control id: GetMessage puts the dialog's list box in its place.
void Host::DoubleClickItem(int index) { queue.push_back({kTheListBox, kWmLButtonDblClk, 0, index, inputFor}); }
void Host::QueueQuit(int exitCode) {
  queue.push_back({0, kWmQuit, static_cast<WParam>(exitCode), 0, inputFor});
}
// Message 0 is the mark by which GetMessage knows to answer -1, as Win32 does on an error.
void Host::QueueFailure() { queue.push_back({0, 0, 0, -1, inputFor}); }

}  // namespace fake

// ---------------------------------------------------------------------------
// The seam's dialog calls, answered by the model.
namespace sys {

using fake::host;

Window CreateDialogIndirect(Instance, const void* dialogTemplate, Window owner,
                            DialogProc procedure) {
  fake::Host& h = host();
  if (h.failCreateDialog || !dialogTemplate || !procedure) return 0;
  auto bytes = static_cast<const std::uint8_t*>(dialogTemplate);
  auto d = std::make_shared<fake::Host::DialogState>();
  d->layout = fake::ParseDialogTemplate(bytes);
  // The raw bytes are copied only now, because their length is known only after parsing.
  h.dialogTemplates.emplace_back(bytes, bytes + d->layout.size);
  ++h.dialogsMade;
  d->owner = owner;
  d->procedure = procedure;
  // Set before WM_INITDIALOG, since calls the procedure makes then, such as SetFocus or
  // SetWindowText, look for the dialog here.
  h.dialog = d;
  d->window = h.AddWindow([d](Window dialog, unsigned message, WParam wParam, LParam lParam) {
    return fake::DialogWindowProc(*d, dialog, message, wParam, lParam);
  });
  d->caption = d->layout.caption;
  h.windowTexts[d->window] = d->caption;
  d->windowRect = h.windowRects[d->window] = fake::CenteredWindow(d->layout);
  // The controls must exist before the procedure runs, so that it can fill them in WM_INITDIALOG.
  for (const fake::TemplateItem& item : d->layout.items) fake::MakeControl(d, item);
  Window first = fake::FirstTabStop(*d);
  // As on Windows, true asks for the focus on the first tab stop, and false means that the
  // procedure has placed it itself.
  if (procedure(d->window, kWmInitDialog, first, 0)) d->focus = first;
  d->focusAtOpen = d->focus;
  return d->window;
}

bool ShowWindow(Window window, int command) {
  fake::Host& h = host();
  // Answers whether the window was visible before, as Win32 does, but only the current dialog is
  // tracked; for other windows this is false.
  bool wasShown = h.dialog && h.dialog->window == window && h.dialog->shown;
  if (h.dialog && h.dialog->window == window) h.dialog->shown = command != 0;
  return wasShown;
}

bool EnableWindow(Window window, bool enable) {
  fake::Host& h = host();
  // Logged even if nothing changes, so the list shows the calls in the order they were made.
  h.enableCalls.emplace_back(window, enable);
  bool wasDisabled = h.disabled.count(window) != 0;
  if (enable) {
    h.disabled.erase(window);
  } else {
    h.disabled.insert(window);
  }
  return wasDisabled;
}

Window SetFocus(Window window) {
  fake::Host& h = host();
  h.focusCalls.push_back(window);
  // A destroyed dialog keeps its last focus; the call itself is still recorded above.
  if (h.dialog && !h.dialog->destroyed) h.dialog->focus = window;
  return 0;
}

bool DestroyWindow(Window window) {
  fake::Host& h = host();
  if (!h.IsWindow(window)) return false;
  // The children are gathered first, because removing windows while walking the table could
  // invalidate the iterator.
  std::vector<Window> children;
  for (const auto& [child, record] : h.windows_) {
    if (record.parent == window) children.push_back(child);
  }
  for (Window child : children) h.RemoveWindow(child);
  h.RemoveWindow(window);
  // The state is only marked, not dropped, so it can still be read after the dialog has closed.
  if (h.dialog && h.dialog->window == window) h.dialog->destroyed = true;
  return true;
}

Accelerators CreateAcceleratorTable(const Accel* entries, int count) {
  if (!entries || count <= 0) return 0;
  // The counter makes each handle new, starting at 0x7001. The entries are copied, so the caller's
  // array need not outlive the call.
  Accelerators table = 0x7000 + ++host().acceleratorsMade;
  host().liveAccelerators[table].assign(entries, entries + count);
  return table;
}

// The table leaves the live ones, so destroying it a second time gives false.
bool DestroyAcceleratorTable(Accelerators table) { return host().liveAccelerators.erase(table) != 0; }

int GetMessage(Message* message) {
  fake::Host& h = host();
  // Win32 would wait here for input. Answering -1 instead lets the caller's loop come back rather
  // than hang.
  if (h.queue.empty() || h.queue.front().dialog > h.dialogsMade) {  // nothing for this window yet
    ++h.emptyQueueReads;
    return -1;
  }
  fake::Host::Input input = h.queue.front();
  // Removed before it is handled, so a nested loop started by its handler goes on with the next
  // input.
  h.queue.erase(h.queue.begin());
  *message = Message{};
  if (input.message == fake::kWmQuit) {
    message->message = input.message;
    message->wParam = input.wParam;
    return 0;
  }
  if (input.message == 0) return -1;  // QueueFailure
  if (h.dialog) {
    // A single message read while the owner is enabled turns this false for good.
    h.dialog->ownerDisabledInLoop &= h.disabled.count(h.dialog->owner) != 0;
    // The target is settled when the input is read, not when it was queued, so typed keys follow a
    // focus moved by an earlier Tab or click.
    message->window = input.control == fake::kTheListBox ? fake::ListBoxOf(*h.dialog)
                      : input.control                     ? h.Child(h.dialog->window, input.control)
                                                          : h.dialog->focus;
  }
  message->message = input.message;
  message->wParam = input.wParam;
  message->lParam = input.lParam;
  return 1;
}

// Takes the first queued input in [first, last]; the window is left 0.
bool PeekMessage(Message* message, unsigned first, unsigned last, unsigned remove) {
  std::vector<fake::Host::Input>& queue = host().queue;
  for (auto input = queue.begin(); input != queue.end(); ++input) {
    // Stops instead of skipping: later input must not overtake what waits for a dialog still to be
    // made.
    if (input->dialog > host().dialogsMade) break;  // not typed yet
    bool inRange = input->message >= first && input->message <= last;
    if (!inRange && input->message != fake::kWmQuit) continue;  // as Win32: WM_QUIT whatever the range
    *message = Message{};
    message->message = input->message;
    message->wParam = input->wParam;
    message->lParam = input->lParam;
    // Erasing invalidates the iterator, which is why the fields are copied first and the function
    // returns at once. Without the remove flag the input stays for the next read.
    if (remove & kPmRemove) queue.erase(input);
    return true;
  }
  return false;
}

// Key downs whose key has an entry; WM_SYSKEYDOWN stands for the key with Alt held.
bool TranslateAccelerator(Window window, Accelerators table, Message* message) {
  auto found = host().liveAccelerators.find(table);
  if (found == host().liveAccelerators.end()) return false;
  bool alt = message->message == fake::kWmSysKeyDown;
  bool ctrl = (message->lParam & fake::kCtrlHeld) != 0;
  if (message->message != fake::kWmKeyDown && !alt) return false;
  for (const Accel& entry : found->second) {
    bool wantsAlt = (entry.flags & fake::kFAlt) != 0, wantsCtrl = (entry.flags & kFControl) != 0;
    // The modifiers must match exactly: an entry without FCONTROL is not triggered by its key with
    // Ctrl held. The first matching entry wins.
    if ((entry.flags & kFVirtKey) && entry.key == message->wParam && wantsAlt == alt &&
        wantsCtrl == ctrl) {
      // The 1 in the high word marks the command as coming from an accelerator, as in Win32.
      host().Send(window, kWmCommand, fake::MakeWParam(entry.command, 1), 0);
      return true;
    }
  }
  return false;
}

// Takes every message of the dialog's windows: Enter, Escape and Tab as
// dialog keys, Alt+F4 as the close command, the rest delivered to its window.
bool IsDialogMessage(Window dialog, Message* message) {
  fake::Host& h = host();
  if (!h.dialog || h.dialog->window != dialog || !fake::BelongsTo(*h.dialog, message->window)) {
    return false;
  }
  // Keys that are not dialog keys fall through to delivery below.
  if (message->message == fake::kWmKeyDown && fake::HandleDialogKey(*h.dialog, message->wParam)) {
    return true;
  }
  if (message->message == fake::kWmSysKeyDown && message->wParam == fake::kVkF4) {
    h.Send(dialog, fake::kWmSysCommand, fake::kScClose, 0);
    return true;
  }
  // Delivered right here, so the caller must not dispatch the message again after a true answer.
  h.Send(message->window, message->message, message->wParam, message->lParam);
  return true;
}

// Nothing to translate: TypeText queues the characters themselves, and a key down from PressKey
// yields none.
void TranslateMessage(const Message*) {}

LResult DispatchMessage(const Message* message) {
  return host().Send(message->window, message->message, message->wParam, message->lParam);
}

// Only recorded. It puts no WM_QUIT into the queue; QueueQuit does that.
void PostQuitMessage(int exitCode) { host().quitPosts.push_back(exitCode); }

std::string GetWindowText(Window window) {
  auto text = host().windowTexts.find(window);
  return text == host().windowTexts.end() ? std::string() : text->second;
}

bool SetWindowText(Window window, const char* text) {
  fake::Host& h = host();
  if (!h.IsWindow(window)) return false;
  h.windowTexts[window] = text;
  if (h.dialog && h.dialog->window == window) h.dialog->caption = text;
  // The copy by id holds only texts set or typed later; a control's text from the template is in
  // windowTexts alone.
  if (h.dialog) {
    for (const auto& [id, control] : h.dialog->controls)
      if (control == window) h.dialog->texts[id] = text;
  }
  return true;
}

Window GetWindow(Window window, unsigned relation) {
  fake::Host& h = host();
  const std::vector<Window>& order = h.documentOrder;
  // documentOrder runs from the top document down, so a walk by kGwChild and then kGwHwndNext
  // meets them in that order and ends with 0.
  if (relation == kGwChild) return window == h.mdiClient && !order.empty() ? order.front() : 0;
  if (relation == kGwHwndNext) {
    auto at = std::find(order.begin(), order.end(), window);
    return at == order.end() || at + 1 == order.end() ? 0 : *(at + 1);
  }
  if (relation == kGwOwner) return h.owners.count(window) ? h.owners.at(window) : 0;
  return 0;
}

bool GetWindowRect(Window window, Rect* rect) {
  auto found = host().windowRects.find(window);
  if (found == host().windowRects.end()) return false;
  *rect = found->second;
  return true;
}

bool MoveWindow(Window window, const Rect& rect) {
  fake::Host& h = host();
  if (!h.IsWindow(window)) return false;
  h.windowRects[window] = rect;
  if (h.dialog && h.dialog->window == window) h.dialog->windowRect = rect;
  return true;
}

// As Win32 does, with MulDiv's rounding.
bool MapDialogRect(Window, Rect* rect) {
  // Adding half the divisor rounds a non-negative product to the nearest pixel, halves upward: 42
  // gives 44 / 4 = 11, and for the height 20 gives 24 / 8 = 3.
  auto across = [](std::int32_t v) { return (v * fake::kDialogBaseX + 2) / 4; };
  auto down = [](std::int32_t v) { return (v * fake::kDialogBaseY + 4) / 8; };
  *rect = Rect{across(rect->left), down(rect->top), across(rect->right), down(rect->bottom)};
  return true;
}

Rect WorkArea() { return host().workArea; }

Font FixedPitchFont() { return fake::kFixedFont; }

// Lines broken at CR LF, LF or CR; a line wider than wrapWidth takes as many lines as it
// needs at that width.
bool TextSize(Window window, const char* text, std::size_t length, int wrapWidth, int* width,
              int* height) {
  std::string all(text, length);
  int widest = 0, lines = 0;
  for (std::size_t start = 0;;) {
    std::size_t end = all.find_first_of("\r\n", start);
    // On the last line end is npos, and substr then takes everything that is left.
    int w = fake::WidthInFontOf(window, all.substr(start, end == std::string::npos ? end : end - start));
    lines += wrapWidth > 0 && w > wrapWidth ? (w + wrapWidth - 1) / wrapWidth : 1;
    widest = std::max(widest, wrapWidth > 0 ? std::min(w, wrapWidth) : w);
    if (end == std::string::npos) break;
    // CR LF is skipped as one break, or it would count an extra line. A break at the very end
    // still opens an empty line: "a" and CR LF make two lines, and an empty text makes one.
    start = end + (all.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  *width = widest;
  *height = lines * fake::kLineHeight;
  return true;
}

}  // namespace sys
