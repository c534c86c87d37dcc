/*
 * Turns the command line into an Options object. CommandLineArgs fetches the process's arguments
 * as ANSI strings, and ParseOptions walks them once from left to right, storing each value or
 * stopping at the first error with a message. Positions and the floating-point state go through
 * parsers of their own, so malformed text is refused here and not when the option is used.
 */
#include "qzhost/options.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>

#include "qzhost/float_check.h"

namespace qzhost {

// Separate from the chain of tests in ParseOptions, so a new option must be added in both places.
// The extern declaration in the header gives this const its external linkage.
const char kUsage[] =
    "qzhost.exe [options] [FILE...]\n"
    "  --open FILE          open FILE as a document (repeatable)\n"
    "  --caret L:C          caret of the last document (lines and columns from 0)\n"
    "  --select L:C         other end of its selection\n"
    "  --clipboard TEXT     put TEXT on the clipboard first\n"
    "  --clipboard-empty    empty the clipboard first\n"
    "  --clipboard-unicode TEXT  put TEXT (\\uXXXX for a UTF-16 unit) on it as Unicode text\n"
    "  --clipboard-format NAME=BYTES  put BYTES on it in the registered format NAME (repeatable)\n"
    "  --getline-whole      GETLINE copies a line whole, however long (else at most 16384 bytes)\n"
    "  --hide PATH          give PATH the hidden attribute\n"
    "  --system PATH        give PATH the system attribute\n"
    "  --plugin FILE        the plug-in (default QZLua.dll beside qzhost.exe)\n"
    "  --run                run the plug-in once started\n"
    "  --runs N             run it N times, one after the other (load, query, run, unload)\n"
    "  --do ACTION          answer the plug-in's windows (repeatable, in order)\n"
    "  --log FILE           log every exchange with the plug-in\n"
    "  --memory-report      log the process's memory before each run and at the end\n"
    "  --latency            log the time from each key stroke to the plug-in's next send\n"
    "  --fp-state X87,MXCSR call the plug-in under this x87 control word and MXCSR (hex)\n"
    "                       and check that each call gives them back\n"
    "  --exit               exit when the run is over\n"
    "  --timeout SECONDS    with --exit: give up after SECONDS (default 20)\n"
    "  --help               this list\n";

namespace {

bool ParsePosition(const std::string& text, Position* p) {
  char* end = nullptr;
  long line = std::strtol(text.c_str(), &end, 10);
  if (*end != ':') return false;
  const char* rest = end + 1;
  long column = std::strtol(rest, &end, 10);
  // end == rest means that no digits followed the colon, as in "3:", and a character left at end
  // rejects "3:14x".
  if (end == rest || *end) return false;
  *p = Position{static_cast<int>(line), static_cast<int>(column)};
  return true;
}

}  // namespace

// On failure *o keeps what the earlier arguments set, so the caller should not use it as a
// complete result. A repeated single-valued option overwrites the earlier one, while list options
// add up in order.
bool ParseOptions(const std::vector<std::string>& args, Options* o, std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even if it begins with "--", and moves i so that the
    // loop does not read it as an option. The reference a stays bound to the option's own element,
    // so later messages still name the option.
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) return *error = a + " needs a value", false;
      *out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--run") o->run = true;
    else if (a == "--help") o->help = true;
    else if (a == "--exit") o->exitWhenDone = true;
    else if (a == "--clipboard-empty") o->emptyClipboard = true;
    else if (a == "--memory-report") o->memoryReport = true;
    else if (a == "--latency") o->latency = true;
    else if (a == "--getline-whole") o->getLineWhole = true;
    else if (a == "--log") { if (!value(&o->logPath)) return false; }
    else if (a == "--plugin") { if (!value(&o->pluginPath)) return false; }
    else if (a == "--open") { if (!value(&v)) return false; o->documents.push_back(v); }
    else if (a == "--hide") { if (!value(&v)) return false; o->hide.push_back(v); }
    else if (a == "--system") { if (!value(&v)) return false; o->system.push_back(v); }
    else if (a == "--do") { if (!value(&v)) return false; o->actions.push_back(v); }
    else if (a == "--clipboard-format") { if (!value(&v)) return false; o->clipboardFormats.push_back(v); }
    else if (a == "--clipboard-unicode") {
      if (!value(&o->clipboardUnicode)) return false;
      // A flag of its own tells an empty text that was given from an option that was not.
      o->setClipboardUnicode = true;
    }
    else if (a == "--clipboard") {
      if (!value(&o->clipboard)) return false;
      o->setClipboard = true;
    } else if (a == "--caret" || a == "--select") {
      if (!value(&v)) return false;
      // Kept before parsing to choose both the position and its flag. The flags are needed because
      // 0:0 is a valid position.
      bool caret = a == "--caret";
      if (!ParsePosition(v, caret ? &o->caret : &o->anchor))
        return *error = a + " wants LINE:COLUMN, not " + v, false;
      (caret ? o->hasCaret : o->hasAnchor) = true;
    } else if (a == "--runs") {
      if (!value(&v)) return false;
      o->runs = std::atoi(v.c_str());
      // atoi gives 0 for text without a leading number, so "abc" is refused together with zero and
      // negative counts.
      if (o->runs <= 0) return *error = "--runs wants a number of runs", false;
      o->run = true;
    } else if (a == "--fp-state") {
      if (!value(&v)) return false;
      if (!ParseFloatState(v, &o->floatState))
        return *error = "--fp-state wants X87,MXCSR in hex, not " + v, false;
      o->hasFloatState = true;
    } else if (a == "--timeout") {
      if (!value(&v)) return false;
      o->timeoutSeconds = std::atoi(v.c_str());
      if (o->timeoutSeconds <= 0) return *error = "--timeout wants a number of seconds", false;
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      return *error = "unknown option " + a, false;
    } else {
      // Arguments with a single dash, such as "-x", also land here as file names.
      o->documents.push_back(a);
    }
  }
  return true;
}

std::vector<std::string> CommandLineArgs() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  // Starts at 1 to skip the program name. If the split failed, wide is null and the list stays
  // empty.
  for (int i = 1; wide && i < count; ++i) {
    // With length -1 the count includes the terminating zero: "abc" gives n = 4 and a string of 3,
    // and the second call writes the zero over the string's own terminator.
    int n = WideCharToMultiByte(CP_ACP, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide[i], -1, s.data(), n, nullptr, nullptr);
    args.push_back(s);
  }
  // CommandLineToArgvW returns the pointers and texts in one block, so a single LocalFree releases
  // them all, and null is accepted.
  LocalFree(wide);
  return args;
}

}  // namespace qzhost
