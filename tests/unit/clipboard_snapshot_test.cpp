#include "script/functions/clipboard_snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "script/functions/clipboard.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/clipboard_fixture.h"

namespace qz {
namespace {

using namespace std::string_literals;
using Formats = std::vector<unsigned>;
using test::Bytes;
using test::ExpectTidy;

// Standard formats by their Win32 numbers, and three registered ones.
constexpr unsigned kText = 1, kBitmap = 2, kMetafilePict = 3, kOemText = 7, kDib = 8;
constexpr unsigned kPalette = 9, kUnicodeText = 13, kEnhMetafile = 14, kHDrop = 15, kLocale = 16;
constexpr unsigned kDibV5 = 17, kOwnerDisplay = 0x80, kDspText = 0x81, kDspBitmap = 0x82;
constexpr unsigned kHtml = 0xC0F1, kRtf = 0xC0F2, kPrivate = 0xFFFF;
constexpr sys::GlobalHandle kGdiObject = 0xBEEF;  // not a memory block of the fake

struct FormatCase {
  unsigned format;
  bool memory;
};

// Bitmaps, palettes and metafiles are held by handles that are not plain memory, so their bytes
// cannot be copied through a lock. The rows sit on the borders of the ranges: 0xBFFF is refused
// while 0xC000, the first registered format, is taken, and so is 0xFFFF, the last. Zero is no
// format.
TEST(ClipboardFormats, OnlyMemoryBasedFormatsCanBeCopied) {
  const FormatCase cases[] = {
      {kText, true},     {kBitmap, false},      {kMetafilePict, false}, {4, true},   {5, true},
      {6, true},         {kOemText, true},      {kDib, true},           {kPalette, false},
      {10, true},        {11, true},            {12, true},             {kUnicodeText, true},
      {kEnhMetafile, false}, {kHDrop, true},    {kLocale, true},        {kDibV5, true},
      {18, false},       {kOwnerDisplay, false}, {kDspText, true},      {kDspBitmap, false},
      {0x83, false},     {0x8E, false},         {0x200, false},         {0x2FF, false},
      {0x300, false},    {0x3FF, false},        {0xBFFF, false},        {0xC000, true},
      {kPrivate, true},  {0, false},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(IsMemoryFormat(c.format), c.memory);
  }
}

// What another program left on the clipboard: a block of bytes, or a handle of another kind.
struct Held {
  unsigned format;
  std::string bytes;
  sys::GlobalHandle handle = 0;  // used when bytes is empty
};

// Formats go on in the order listed, which is the order Restore is later held to. Empty bytes
// select the handle, so a memory block of length zero cannot be described this way.
void Arrange(fake::Host& host, const std::vector<Held>& held) {
  for (const Held& h : held) {
    if (h.bytes.empty()) {
      host.AddClipboardHandle(h.format, h.handle);
    } else {
      host.AddClipboardData(h.format, h.bytes);
    }
  }
}


struct RoundTrip {
  const char* name;
  std::vector<Held> held;
  Formats after;  // in this order, each with the bytes it held
};

TEST(ClipboardSnapshots, GiveBackEveryMemoryFormatInOrderAfterTheTextWasSet) {
  // The s suffix keeps the zero bytes as part of the string; built from a plain literal, it would
  // stop at the first one.
  const std::string unicode = "\xE5\x65\x2C\x67\0\0"s;  // two characters outside any ANSI page
  const RoundTrip cases[] = {
      {"nothing", {}, {}},
      {"Unicode text with the ANSI, OEM and locale forms the system made of it",
       {{kUnicodeText, unicode}, {kLocale, "\x11\x04\0\0"s}, {kText, "??\0"s}, {kOemText, "??\0"s}},
       {kUnicodeText, kLocale, kText, kOemText}},
      {"a bitmap with its DIBs: the bitmap goes, the system makes it again from them",
       {{kBitmap, "", kGdiObject}, {kDib, "BITMAPINFO and bits"}, {kDibV5, "BITMAPV5HEADER"}},
       {kDib, kDibV5}},
      {"HTML, RTF, a file list and text",
       {{kHtml, "Version:0.9\r\n<b>x</b>"}, {kRtf, "{\\rtf1 x}"}, {kHDrop, "\x14\0\0\0C:\\a\0\0"s},
        {kText, "x\0"s}},
       {kHtml, kRtf, kHDrop, kText}},
      {"a private format with zero bytes, after GDI ones",
       {{kPalette, "", kGdiObject}, {kEnhMetafile, "", kGdiObject + 4}, {kPrivate, "\0\1\2\0"s}},
       {kPrivate}},
      {"a format its owner never renders", {{kHtml, "", 0}, {kDspText, "shown"}}, {kDspText}},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    fake::HostGuard host;
    Arrange(*host, c.held);
    ClipboardSnapshot snapshot;
    ASSERT_TRUE(snapshot.Take());
    EXPECT_FALSE(host->clipboard.open);  // open only while copying
    // Setting text empties the clipboard, so whatever is found after Restore must have come from
    // the snapshot and "typed" must be gone.
    ASSERT_NE(SetClipboardText("typed"), 0u);
    EXPECT_TRUE(snapshot.Restore());
    EXPECT_EQ(host->ClipboardFormats(), c.after);
    for (const Held& h : c.held) {
      // Entries without bytes are GDI handles or formats that were never rendered; they have no
      // block to compare and are missing from the expected formats.
      if (!h.bytes.empty()) {
        EXPECT_EQ(host->ClipboardBlock(h.format), Bytes(h.bytes)) << h.format;
      }
    }
    ExpectTidy(*host);
  }
}

struct Failure {
  const char* name;
  // Null in either hook means that nothing is made to fail at that step.
  void (*whenTaking)(fake::Host&);
  void (*whenRestoring)(fake::Host&);
  bool taken, restored;
  Formats after;
};

// The user's clipboard is the one thing that must not be lost: a snapshot that cannot be made
// leaves it untouched, and copies that cannot go back are freed.
TEST(ClipboardSnapshots, ThatFailKeepTheUsersDataOrLeakNothing) {
  // Taking is all or nothing. With allocationsUntilFailure at 1 the Unicode text is copied, the
  // bitmap needs no copy, and the private format fails, so Take gives false. When putting back, a
  // clipboard held elsewhere keeps the typed text, while refused data leaves it empty and Restore
  // still gives true.
  const Failure cases[] = {
      {"held open elsewhere", [](fake::Host& h) { h.clipboard.heldOpenBy = h.main; }, nullptr,
       false, false, {kUnicodeText, kBitmap, kPrivate}},
      {"no memory for the first copy", [](fake::Host& h) { h.failAlloc = true; }, nullptr, false,
       false, {kUnicodeText, kBitmap, kPrivate}},
      {"no memory for the second copy", [](fake::Host& h) { h.allocationsUntilFailure = 1; },
       nullptr, false, false, {kUnicodeText, kBitmap, kPrivate}},
      {"a copy that cannot be locked", [](fake::Host& h) { h.failLock = true; }, nullptr, false,
       false, {kUnicodeText, kBitmap, kPrivate}},
      {"held open elsewhere when putting back", nullptr,
       [](fake::Host& h) { h.clipboard.heldOpenBy = h.main; }, true, false, {kText}},
      {"data refused when putting back", nullptr, [](fake::Host& h) { h.clipboard.refuseData = true; },
       true, true, {}},
  };
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.name);
    fake::HostGuard host;
    Arrange(*host, {{kUnicodeText, "\xE5\x65\0\0"s}, {kBitmap, "", kGdiObject}, {kPrivate, "mine"}});
    {
      // The inner scope destroys the snapshot before the final checks; otherwise copies it still
      // owned would count as leaked blocks.
      ClipboardSnapshot snapshot;
      if (c.whenTaking) c.whenTaking(*host);
      EXPECT_EQ(snapshot.Take(), c.taken);
      // The faults are lifted here so that they hit Take alone. SetClipboardText below needs
      // memory and an open clipboard, and a fault still set would make it fail instead.
      host->failAlloc = host->failLock = false;
      host->allocationsUntilFailure = -1;
      host->clipboard.heldOpenBy = 0;
      if (c.taken) SetClipboardText("typed");
      if (c.whenRestoring) c.whenRestoring(*host);
      // Restore is called only after a successful Take, so the restored value in the other rows is
      // not looked at.
      if (c.taken) {
        EXPECT_EQ(snapshot.Restore(), c.restored);
      }
      host->clipboard.heldOpenBy = 0;
    }  // the copies that did not go back are freed here
    EXPECT_EQ(host->ClipboardFormats(), c.after);
    if (!c.taken) {
      EXPECT_EQ(host->ClipboardBlock(kPrivate), Bytes("mine"));
    }
    ExpectTidy(*host);
  }
}

}  // namespace
}  // namespace qz
