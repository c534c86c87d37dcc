/*
 * Puts Unicode text and registered formats on the clipboard as the options ask, and later reads
 * the same ones back into the log. PutClipboardFormats works on a clipboard its caller has opened,
 * while LogClipboardFormats opens its own. Both take the format's name from the option with the
 * same helper, so what is logged is what was asked for.
 */
#include "standin/clipboard_formats.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "standin/base/log.h"

namespace qzhost {
namespace {

// "\uXXXX" stands for one UTF-16 unit; every other character is itself.
std::wstring Unescaped(const std::string& text) {
  std::wstring units;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\u") == 0 && i + 6 <= text.size()) {
      units += static_cast<wchar_t>(std::strtoul(text.substr(i + 2, 4).c_str(), nullptr, 16));
      // Five here and one from the loop pass the six characters of the escape.
      i += 5;
    } else {
      // Through unsigned char, so byte 0xE9 becomes unit 0x00E9 and not the sign-extended 0xFFE9.
      units += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    }
  }
  return units;
}

// The other way: ASCII as itself (\\ and \" escaped), the rest as \uXXXX.
std::string Escaped(const wchar_t* units) {
  std::string text;
  for (; *units; ++units) {
    unsigned unit = static_cast<unsigned>(*units);
    if (unit == '\\' || unit == '"') {
      text += '\\';
      text += static_cast<char>(unit);
    } else if (unit >= 32 && unit < 127) {
      text += static_cast<char>(unit);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", unit);
      text += escape;
    }
  }
  return text;
}

// NAME=BYTES from --clipboard-format.
std::string FormatName(const std::string& option) { return option.substr(0, option.find('=')); }
std::string FormatBytes(const std::string& option) {
  std::size_t equals = option.find('=');
  // Without an equals sign the whole option is the name and there are no bytes.
  return equals == std::string::npos ? std::string() : option.substr(equals + 1);
}

void LogUnicode() {
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const auto* units = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
  Log(units ? "clipboard unicode=\"" + Escaped(units) + "\"" : std::string("clipboard unicode none"));
  // The handle still belongs to the clipboard, so it is unlocked but not freed.
  if (units) GlobalUnlock(data);
}

void LogFormat(const std::string& name) {
  // Registering a known name again gives the same number, which is how the format is found by
  // name.
  HANDLE data = GetClipboardData(RegisterClipboardFormatA(name.c_str()));
  const char* bytes = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  std::string line = "clipboard format " + Quote(name);
  if (bytes) {
    // GlobalSize may exceed the size asked for at allocation, so the data logged can have extra
    // bytes at its end.
    std::size_t size = GlobalSize(data);
    line += " bytes=" + Dec(static_cast<long>(size)) + " data=" + Quote(std::string(bytes, size));
    GlobalUnlock(data);
  }
  Log(bytes ? line : line + " none");
}

}  // namespace

bool WantsClipboardFormats(const Options& o) {
  return o.setClipboardUnicode || !o.clipboardFormats.empty();
}

void PutClipboardFormats(const Options& o, const OpenedClipboard& clipboard) {
  if (o.setClipboardUnicode) {
    std::wstring units = Unescaped(o.clipboardUnicode);
    // The + 1 takes the terminating zero along, which CF_UNICODETEXT needs: "ab" goes as 6 bytes.
    bool ok = clipboard.Put(CF_UNICODETEXT, units.c_str(), (units.size() + 1) * sizeof(wchar_t));
    Log("host clipboard unicode=\"" + Escaped(units.c_str()) + "\"" + (ok ? " ok" : " failed"));
  }
  for (const std::string& option : o.clipboardFormats) {
    std::string name = FormatName(option), bytes = FormatBytes(option);
    UINT format = RegisterClipboardFormatA(name.c_str());
    bool ok = format && clipboard.Put(format, bytes.data(), bytes.size());
    Log("host clipboard format " + Quote(name) + (ok ? " ok" : " failed"));
  }
}

void LogClipboardFormats(const Options& o) {
  if (!WantsClipboardFormats(o)) return;
  OpenedClipboard clipboard(nullptr);
  if (!clipboard.open()) return;
  if (o.setClipboardUnicode) LogUnicode();
  for (const std::string& option : o.clipboardFormats) LogFormat(FormatName(option));
}

}  // namespace qzhost
