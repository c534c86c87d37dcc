/*
 * Answers the `sys::` calls of the code under test from one in-memory `Host`, which also logs
 * calls and lets a test choose failures. A `HostGuard` must be alive first: it makes the `Host`
 * that `host()` returns and fills `qz::hostContext` with its window handles. A sent message goes
 * through `Host::Send` to the procedure registered for the window; for a document's editor control
 * that ends in the text buffer of its `Editor`. Clipboard formats hold handles into the shared
 * `memory` map, where a freed block stays, marked, so that later use of its handle can be refused.
 */
#include "tests/fake/fake_host.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "host/context.h"
#include "host/edit_range.h"
#include "host/messages.h"
#include "platform/host_call.h"
#include "standin/model/editor_commands.h"
#include "standin/model/editor_messages.h"

namespace fake {
namespace {

Host* current = nullptr;

// Narrowing to 32 bits first drops the upper half of a 64-bit `WParam`, so 0xFFFFFFFF gives -1
// whether or not it was sign-extended on the way.
std::int32_t AsLine(WParam wParam) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wParam));
}

// The editor's cut, copy and paste on the fake's clipboard, which another program may
// hold open.
class FakeClipboard : public qzhost::Clipboard {
 public:
  std::optional<std::string> Text() override {
    if (!current->ClipboardHasText()) return std::nullopt;
    return current->ClipboardText();
  }
  // Refuses while another program holds the clipboard, and also while the code under test has it
  // open itself. On success the former contents are gone, whatever their formats.
  bool Put(const std::string& text) override {
    if (current->clipboard.heldOpenBy || current->clipboard.open) return false;
    current->PutClipboardText(text);
    return true;
  }
};

// The clipboard object has no state of its own and works on the current host, so one made for the
// length of a command is enough.
LResult RunCommand(Editor& e, WParam command, LParam argument) {
  FakeClipboard clipboard;
  return e.buffer.Execute(static_cast<unsigned>(command), argument, &clipboard);
}

LResult EditorProc(Editor& e, unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case qz::GETSEL: return e.buffer.GetSel(reinterpret_cast<qz::EditRange*>(lParam));
    case qz::GETLINE: return e.buffer.GetLine(AsLine(wParam), reinterpret_cast<char*>(lParam), e.longLines);
    case qz::REPLACETEXT: {
      // The buffer is changed even when the test has set `replaceResult`; that setting alters only
      // the number reported back.
      int done = e.buffer.ReplaceRange(reinterpret_cast<const qz::EditRange*>(wParam),
                                       reinterpret_cast<const char*>(lParam));
      return e.replaceResult.value_or(done);
    }
    case qz::EXECUTECMD:
      // Recorded before it runs. `value_or` evaluates its argument first, so the command is
      // carried out even when `commandResult` replaces its answer.
      e.commands.emplace_back(wParam, lParam);
      return e.commandResult.value_or(RunCommand(e, wParam, lParam));
  }
  // Stands as the result when `AnswerTextMessage` writes no answer.
  std::intptr_t answer = 0;
  qzhost::AnswerTextMessage(e.buffer, message, wParam, lParam, &answer);
  return answer;
}

}  // namespace

Host::Host() {
  // The procedures capture `this`, so a `Host` must stay at one address; `HostGuard` keeps it on
  // the heap. A message without an entry in `mainAnswers` gets 0.
  main = AddWindow([this](Window, unsigned message, WParam, LParam) {
    auto answer = mainAnswers.find(message);
    return answer == mainAnswers.end() ? LResult{0} : answer->second;
  });
  // Made after the main window because it takes that handle as its parent.
  mdiClient = AddWindow(
      [this](Window, unsigned message, WParam wParam, LParam) {
        if (message == qz::MDIGETACTIVE) return static_cast<LResult>(activeChild);
        if (message == sys::kWmMdiActivate && IsWindow(static_cast<Window>(wParam))) Activate(wParam);
        return LResult{0};
      },
      main);
}

// Handles rise by 4 and are not given out again, so a stale handle cannot come to name a newer
// window.
Window Host::AddWindow(WindowProc proc, Window parent, int id) {
  Window window = nextWindow_;
  nextWindow_ += 4;
  windows_[window] = WindowRecord{std::move(proc), parent, id};
  return window;
}

void Host::RemoveWindow(Window window) {
  windows_.erase(window);
  editors_.erase(window);
  windowTexts.erase(window);
  windowRects.erase(window);
  documentOrder.erase(std::remove(documentOrder.begin(), documentOrder.end(), window),
                      documentOrder.end());
  // `documentOrder` runs from the latest activated to the oldest. With C, B, A in it, removing C
  // makes B active, while removing B leaves C active; removing the last document gives 0.
  if (activeChild == window) activeChild = documentOrder.empty() ? 0 : documentOrder.front();
}

// As the MDI client does: the activated child goes to the top of its order.
void Host::Activate(Window document) {
  // Taken out before it is put in front, so a document is listed once: activating A in C, B, A
  // gives A, C, B.
  documentOrder.erase(std::remove(documentOrder.begin(), documentOrder.end(), document),
                      documentOrder.end());
  documentOrder.insert(documentOrder.begin(), document);
  activeChild = document;
}

// Delivers without logging; the entry in `calls` is made by `sys::SendMessage`.
LResult Host::Send(Window window, unsigned message, WParam wParam, LParam lParam) {
  auto found = windows_.find(window);
  if (found == windows_.end()) return 0;  // no such window: the send fails and gives 0
  WindowProc proc = found->second.proc;   // a copy: the procedure may change the windows
  return proc(window, message, wParam, lParam);
}

// Looks at direct children only and gives 0 when none has the id.
Window Host::Child(Window parent, int id) const {
  for (const auto& [window, record] : windows_) {
    if (record.parent == parent && record.id == id) return window;
  }
  return 0;
}

// A document is two windows: a frame that answers 0 to any message, and a child control whose
// procedure works on the `Editor`. That `Editor` is shared between `editors_` and the control's
// procedure, so what a test sets through `EditorOf` is what the messages see.
Window Host::AddDocument(const std::string& text, const std::string& title) {
  Window document = AddWindow([](Window, unsigned, WParam, LParam) { return LResult{0}; }, mdiClient);
  windowTexts[document] = title;
  auto editor = std::make_shared<Editor>();
  editor->buffer.SetText(text);
  editors_[document] = editor;
  AddWindow([editor](Window, unsigned message, WParam wParam,
                     LParam lParam) { return EditorProc(*editor, message, wParam, lParam); },
            document, qz::kEditorControlId);
  Activate(document);
  // Only the first document sets this; later ones leave it alone, even though they become the
  // active child.
  if (!qz::hostContext.hwndEdit) qz::hostContext.hwndEdit = EditorWindowOf(document);
  return document;
}

// Expects the document's own handle, not that of its editor control, and throws for anything else.
Editor& Host::EditorOf(Window document) {
  auto found = editors_.find(document);
  if (found == editors_.end()) throw std::logic_error("not a document window");
  return *found->second;
}

Window Host::EditorWindowOf(Window document) const { return Child(document, qz::kEditorControlId); }

std::vector<Call> Host::CallsTo(Window window) const {
  std::vector<Call> to;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(to),
               [window](const Call& c) { return c.window == window; });
  return to;
}

// Posted messages are included, since `PostMessage` writes to the same log.
std::vector<unsigned> Host::MessagesSent() const {
  std::vector<unsigned> numbers;
  for (const Call& c : calls) numbers.push_back(c.message);
  return numbers;
}

bool ClipboardState::Has(unsigned format) const {
  return std::any_of(formats.begin(), formats.end(), [format](const auto& f) { return f.first == format; });
}

sys::GlobalHandle ClipboardState::Data(unsigned format) const {
  for (const auto& [f, handle] : formats) {
    if (f == format) return handle;
  }
  return 0;
}

void Host::PutClipboardText(const std::string& text) {
  ClearClipboard();
  // The terminator is stored as part of the block, so "abc" takes 4 bytes.
  AddClipboardData(sys::kClipboardText, text + std::string(1, '\0'));
}

// Makes its block directly, not through `GlobalAlloc`, so a test can fill the clipboard while
// allocations are set to fail.
void Host::AddClipboardData(unsigned format, const std::string& bytes) {
  sys::GlobalHandle block = NewBlockHandle();
  MemoryBlock& m = memory[block];
  m.flags = sys::kGmemMoveable | sys::kGmemDdeShare;
  m.bytes.assign(bytes.begin(), bytes.end());
  AddClipboardHandle(format, block);
}

// Keeps one handle for a format. A replaced format holds its place in the order that
// `EnumClipboardFormats` follows; a new one goes last.
void Host::AddClipboardHandle(unsigned format, sys::GlobalHandle handle) {
  for (auto& [f, old] : clipboard.formats) {
    if (f != format) continue;
    if (memory.count(old)) memory[old].freed = true;  // the clipboard frees what it replaces
    old = handle;
    return;
  }
  clipboard.formats.emplace_back(format, handle);
}

void Host::ClearClipboard() {
  for (const auto& [format, handle] : clipboard.formats) {
    // Tested with `count` because indexing `memory` would add a block for a handle it does not
    // know.
    if (memory.count(handle)) memory[handle].freed = true;  // the clipboard frees its data
  }
  clipboard.formats.clear();
}

std::string Host::ClipboardText() const {
  std::vector<char> bytes = ClipboardBlock();
  // Ends at the first zero byte, or at the end of the block if there is none: the bytes a, b, 0, U
  // give "ab".
  return bytes.empty() ? std::string() : std::string(bytes.data(), strnlen(bytes.data(), bytes.size()));
}

std::vector<char> Host::ClipboardBlock(unsigned format) const {
  auto block = memory.find(clipboard.Data(format));
  return block == memory.end() ? std::vector<char>{} : block->second.bytes;
}

std::vector<unsigned> Host::ClipboardFormats() const {
  std::vector<unsigned> formats;
  for (const auto& f : clipboard.formats) formats.push_back(f.first);
  return formats;
}

// Counts what the code under test still has to free. A block on the clipboard belongs to the
// clipboard and is left out.
int Host::LiveBlocksNotOnClipboard() const {
  int live = 0;
  for (const auto& [handle, block] : memory) {
    // `handle` is a structured binding, which C++17 does not let a lambda capture by plain name.
    bool onClipboard = std::any_of(clipboard.formats.begin(), clipboard.formats.end(),
                                   [handle = handle](const auto& f) { return f.second == handle; });
    live += !block.freed && !onClipboard;
  }
  return live;
}

// `folder` must be the search pattern without its final star, separator included, as
// `FindFirstFile` looks it up by exactly that text. Entries are listed in the order they were
// added.
void Host::AddFile(const std::string& folder, const std::string& name, std::uint32_t attributes) {
  sys::FindData entry;
  entry.attributes = attributes;
  entry.name = name;
  folders[folder].push_back(entry);
}

std::string Host::OleText(sys::OleString text) {
  const char* bytes = static_cast<const char*>(text);
  std::uint32_t length;
  // The length lies in the 4 bytes before the text, so zero bytes inside the text are kept.
  std::memcpy(&length, bytes - 4, 4);
  return std::string(bytes, length);
}

Host& host() {
  if (!current) throw std::logic_error("no HostGuard in this test");
  return *current;
}

HostGuard::HostGuard() {
  current = new Host();
  // Starts from a fresh context so that nothing carries over from an earlier test; `hwndEdit`
  // stays unset until the first `AddDocument`.
  qz::hostContext = qz::HostContext{};
  qz::hostContext.hwndMain = current->main;
  qz::hostContext.hwndMdiClient = current->mdiClient;
}

HostGuard::~HostGuard() {
  // Strings not yet freed are released here, before the `Host` that lists them goes. The
  // allocation begins 4 bytes before the pointer handed out.
  for (const void* text : current->liveOleStrings) delete[] (static_cast<const char*>(text) - 4);
  delete current;
  current = nullptr;
  qz::hostContext = qz::HostContext{};
}

}  // namespace fake

// ---------------------------------------------------------------------------
// The seam, answered by the fake.
namespace sys {

using fake::host;

LResult SendMessage(Window window, unsigned message, WParam wParam, LParam lParam) {
  HostCall inHost;
  // The hook runs before delivery, even for a window that does not exist.
  if (host().onSend) host().onSend(window, message);
  LResult result = host().Send(window, message, wParam, lParam);
  // Logged once the result is known, so messages sent from within the procedure stand in `calls`
  // before the one that caused them.
  host().calls.push_back(fake::Call{window, message, wParam, lParam, result, false});
  return result;
}

// Only logs the message; no window procedure runs. The result tells whether the window exists.
bool PostMessage(Window window, unsigned message, WParam wParam, LParam lParam) {
  bool delivered = host().IsWindow(window);
  host().calls.push_back(fake::Call{window, message, wParam, lParam, delivered, true});
  return delivered;
}

Window GetDlgItem(Window dialog, int id) { return host().Child(dialog, id); }

bool IsWindow(Window window) { return host().IsWindow(window); }

int TextWidth(Window, const char* text, std::size_t length) {
  int width = 0;
  for (std::size_t i = 0; i < length; ++i) width += fake::CharWidth(text[i]);
  return width;
}

int MessageBox(Window owner, const char* text, const char* caption, unsigned style) {
  HostCall inHost;
  // Null is noted apart from the text, because both null and "" are stored as an empty string.
  fake::ShownBox box{owner, text != nullptr, caption != nullptr, text ? text : "",
                     caption ? caption : "", style};
  // Recorded before the callback, which can therefore find this box in `boxes`.
  host().boxes.push_back(box);
  return host().onMessageBox ? host().onMessageBox(box) : 1;  // IDOK
}

void OutputDebugString(const char* text) { host().debugOutput.push_back(text); }

Instance GetModuleHandle(const char* name) { return name ? 0 : host().exeModule; }

std::uint32_t GetModuleFileName(Instance module, char* buffer, std::uint32_t size) {
  fake::Host& h = host();
  // A size of 0 must leave here, or `size - 1` below would wrap round to a huge count.
  if (h.moduleFileNameFails || module != h.exeModule || size == 0) return 0;
  // As Windows does: a path that does not fit is cut to size - 1 bytes and the size is returned.
  std::uint32_t length = static_cast<std::uint32_t>(h.exePath.size());
  std::uint32_t copied = std::min(length, size - 1);
  std::memcpy(buffer, h.exePath.data(), copied);
  buffer[copied] = 0;
  // For a path of 10 characters, size 11 copies it whole and returns 10; size 10 copies 9, ends
  // them with a zero and returns 10 too, so a result equal to the size means the path was cut.
  return length < size ? length : size;
}

OleString SysAllocStringByteLen(const char* bytes, std::uint32_t length) {
  // Holds a 4-byte length, the bytes and two zero bytes: 9 in all for a length of 3. The block
  // starts zeroed, which supplies the terminator, and the contents too when `bytes` is null.
  char* block = new char[length + 4 + 2]();
  std::memcpy(block, &length, 4);
  if (bytes) std::memcpy(block + 4, bytes, length);
  host().liveOleStrings.insert(block + 4);
  return block + 4;
}

void SysFreeString(OleString text) {
  if (!text) return;
  fake::Host& h = host();
  // A pointer that is not live, such as one freed before, is counted and not deleted again.
  if (!h.liveOleStrings.erase(text)) {
    ++h.badOleFrees;
    return;
  }
  h.freedOleStrings.push_back(text);
  delete[] (static_cast<char*>(text) - 4);
}

void InitCommonControls() { ++host().initCommonControls; }

FindHandle FindFirstFile(const char* pattern, FindData* found) {
  fake::Host& h = host();
  h.patterns.push_back(pattern);
  std::string folder(pattern);
  if (folder.empty() || folder.back() != '*') return kInvalidFind;
  folder.pop_back();
  auto listing = h.folders.find(folder);
  if (listing == h.folders.end() || listing->second.empty()) return kInvalidFind;
  FindHandle search = h.NewSearchHandle();
  // The next index starts at 1 because entry 0 is handed out by this call.
  h.searches[search] = fake::Host::Search{listing->second, 1};
  h.openSearches.insert(search);
  *found = listing->second.front();
  return search;
}

bool FindNextFile(FindHandle search, FindData* found) {
  auto s = host().searches.find(search);
  if (s == host().searches.end() || s->second.next >= s->second.entries.size()) return false;
  *found = s->second.entries[s->second.next++];
  return true;
}

void FindClose(FindHandle search) {
  host().openSearches.erase(search);
  host().searches.erase(search);
}

bool IsClipboardFormatAvailable(unsigned format) { return host().clipboard.Has(format); }

bool OpenClipboard(Window owner) {
  fake::ClipboardState& c = host().clipboard;
  // Fails on a second open without a close between, whoever the owner is.
  if (c.heldOpenBy || c.open) return false;
  c.open = true;
  c.openedWith = owner;
  ++c.opens;
  return true;
}

bool EmptyClipboard() {
  fake::Host& h = host();
  if (!h.clipboard.open) return false;
  h.ClearClipboard();
  ++h.clipboard.empties;
  return true;
}

GlobalHandle SetClipboardData(unsigned format, GlobalHandle data) {
  fake::Host& h = host();
  if (!h.clipboard.open || h.clipboard.refuseData) return 0;
  // Only a live block from `memory` is accepted. On success it passes to the clipboard, which
  // marks it freed when it is replaced or emptied; after a refusal it is still the caller's.
  if (!h.memory.count(data) || h.memory[data].freed) return 0;
  h.AddClipboardHandle(format, data);
  return data;
}

GlobalHandle GetClipboardData(unsigned format) {
  fake::Host& h = host();
  return h.clipboard.open ? h.clipboard.Data(format) : 0;
}

// Walks the formats in order: with 1 and 7 present, 0 gives 1, 1 gives 7 and 7 gives 0. A format
// that is not present also gives 0.
unsigned EnumClipboardFormats(unsigned format) {
  const fake::ClipboardState& c = host().clipboard;
  if (!c.open) return 0;
  auto at = std::find_if(c.formats.begin(), c.formats.end(),
                         [format](const auto& f) { return f.first == format; });
  if (format == 0) at = c.formats.begin();
  else if (at != c.formats.end()) ++at;
  return at == c.formats.end() ? 0 : at->first;
}

bool CloseClipboard() {
  fake::ClipboardState& c = host().clipboard;
  if (!c.open) return false;
  c.open = false;
  return true;
}

GlobalHandle GlobalAlloc(unsigned flags, std::size_t size) {
  fake::Host& h = host();
  // A positive count is the number of allocations that still succeed: with 2, two succeed and the
  // third fails. A negative count sets no limit.
  if (h.failAlloc || h.allocationsUntilFailure == 0) return 0;
  if (h.allocationsUntilFailure > 0) --h.allocationsUntilFailure;
  GlobalHandle block = h.NewBlockHandle();
  fake::MemoryBlock& m = h.memory[block];
  m.flags = flags;
  m.bytes.assign(size, '\x55');  // not zero: a missing terminator shows
  return block;
}

void* GlobalLock(GlobalHandle memory) {
  fake::Host& h = host();
  auto block = h.memory.find(memory);
  if (h.failLock || block == h.memory.end() || block->second.freed) return nullptr;
  ++block->second.locks;
  return block->second.bytes.data();
}

bool GlobalUnlock(GlobalHandle memory) {
  auto block = host().memory.find(memory);
  if (block == host().memory.end() || block->second.locks == 0) return false;
  // True means still locked: from two locks the first call gives true and the second false. False
  // therefore also marks a normal last unlock.
  return --block->second.locks > 0;
}

GlobalHandle GlobalFree(GlobalHandle memory) {
  auto block = host().memory.find(memory);
  if (block == host().memory.end() || block->second.freed) return memory;  // failure
  // Only marked: the entry stays, so a second free, a lock or a size query on this handle is
  // recognised and fails.
  block->second.freed = true;
  return 0;
}

std::size_t GlobalSize(GlobalHandle memory) {
  auto block = host().memory.find(memory);
  return block == host().memory.end() || block->second.freed ? 0 : block->second.bytes.size();
}

}  // namespace sys
