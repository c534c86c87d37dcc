#include "standin/options.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "standin/automation/automation.h"
#include "standin/base/host_process.h"
#include "standin/plugin/float_check.h"

namespace qzhost {
namespace {

bool ParsePosition(const std::string& text, Position* p) {
  char* end = nullptr;
  long line = std::strtol(text.c_str(), &end, 10);
  if (*end != ':') return false;
  const char* rest = end + 1;
  long column = std::strtol(rest, &end, 10);
  if (end == rest || *end) return false;
  *p = Position{static_cast<int>(line), static_cast<int>(column)};
  return true;
}

bool Refuse(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

// atoi gives 0 for text that doesn't start with a number, so that is refused along with 0 and
// negatives. *n is overwritten even then.
bool ParseCount(const std::string& text, int* n) {
  *n = std::atoi(text.c_str());
  return *n > 0;
}

// Takes the option's value (empty for a flag); false with a message for a bad value.
using Apply = bool (*)(Options& o, const std::string& value, std::string* error);

// The plain kinds of option: a flag, a value, one more value of a list.
template <bool Options::*flag>
bool Raise(Options& o, const std::string&, std::string*) {
  // The assignment's value is the true just stored, so one expression sets the flag and reports
  // success.
  return o.*flag = true;
}
template <std::string Options::*text>
bool Keep(Options& o, const std::string& v, std::string*) {
  o.*text = v;
  return true;
}
template <std::vector<std::string> Options::*list>
bool Append(Options& o, const std::string& v, std::string*) {
  (o.*list).push_back(v);
  return true;
}

struct Option {
  const char* name;
  const char* value;  // what the value is, for the help; nullptr for a flag
  const char* help;
  Apply apply;
};

const Option kOptions[] = {
    {"--open", "FILE", "open FILE as a document (repeatable; plain FILE arguments too)",
     Append<&Options::documents>},
    {"--caret", "L:C", "caret of the last document (lines and columns from 0)",
     [](Options& o, const std::string& v, std::string* e) {
       if (!ParsePosition(v, &o.caret)) return Refuse(e, "--caret wants LINE:COLUMN, not " + v);
       return o.hasCaret = true;
     }},
    {"--select", "L:C", "other end of its selection",
     [](Options& o, const std::string& v, std::string* e) {
       if (!ParsePosition(v, &o.anchor)) return Refuse(e, "--select wants LINE:COLUMN, not " + v);
       return o.hasAnchor = true;
     }},
    {"--clipboard", "TEXT", "put TEXT on the clipboard first",
     [](Options& o, const std::string& v, std::string*) { o.clipboard = v; return o.setClipboard = true; }},
    {"--clipboard-file", "FILE", "put FILE's bytes on the clipboard first, as text",
     [](Options& o, const std::string& v, std::string* e) {
       std::ifstream file(v, std::ios::binary);
       if (!file) return Refuse(e, "--clipboard-file cannot read " + v);
       o.clipboard.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
       return o.setClipboard = true;
     }},
    {"--clipboard-empty", nullptr, "empty the clipboard first",
     Raise<&Options::emptyClipboard>},
    {"--clipboard-unicode", "TEXT", "put TEXT (\\uXXXX for a UTF-16 unit) on it as Unicode text",
     [](Options& o, const std::string& v, std::string*) {
       o.clipboardUnicode = v;
       return o.setClipboardUnicode = true;
     }},
    {"--clipboard-format", "NAME=BYTES",
     "put BYTES on it in the registered format NAME (repeatable)",
     Append<&Options::clipboardFormats>},
    {"--getline-whole", nullptr,
     "GETLINE copies a line whole, however long (else at most\n16384 bytes)",
     Raise<&Options::getLineWhole>},
    {"--hide", "PATH", "give PATH the hidden attribute",
     Append<&Options::hide>},
    {"--system", "PATH", "give PATH the system attribute",
     Append<&Options::system>},
    {"--plugin", "FILE", "the plug-in (default QZLua.dll beside qzhost.exe)",
     Keep<&Options::pluginPath>},
    {"--run", nullptr, "run the plug-in once started",
     Raise<&Options::run>},
    {"--runs", "N", "run it N times, one after the other (load, query, run, unload)",
     [](Options& o, const std::string& v, std::string* e) {
       if (!ParseCount(v, &o.runs)) return Refuse(e, "--runs wants a number of runs");
       return o.run = true;
     }},
    {"--do", "ACTION", "answer the plug-in's windows (repeatable, in order; below)",
     Append<&Options::actions>},
    {"--log", "FILE", "log every exchange with the plug-in",
     Keep<&Options::logPath>},
    {"--memory-report", nullptr, "log the process's memory before each run and at the end",
     Raise<&Options::memoryReport>},
    {"--latency", nullptr, "log the time from each key stroke to the plug-in's next send",
     Raise<&Options::latency>},
    {"--fp-state", "X87,MXCSR",
     "call the plug-in under this x87 control word and MXCSR (hex)\nand check that each call gives them back",
     [](Options& o, const std::string& v, std::string* e) {
       if (!ParseFloatState(v, &o.floatState)) return Refuse(e, "--fp-state wants X87,MXCSR in hex, not " + v);
       return o.hasFloatState = true;
     }},
    {"--exit", nullptr, "exit when the run is over; the plug-in's debug output to stderr",
     Raise<&Options::exitWhenDone>},
    {"--timeout", "SECONDS", "with --exit: give up after SECONDS (default 20)",
     [](Options& o, const std::string& v, std::string* e) {
       if (!ParseCount(v, &o.timeoutSeconds)) return Refuse(e, "--timeout wants a number of seconds");
       return true;
     }},
    {"--help", nullptr, "this list",
     Raise<&Options::help>},
};

// "  USAGE   help", the help's further lines under its first; a long usage gets a line
// of its own.
std::string HelpLines(const std::string& usage, const std::string& help) {
  // A usage shorter than 21 characters is padded to that column: "  --run" is 7 long and gets 14
  // spaces. "  --clipboard-unicode TEXT" is 26 long, so its help starts on the next line, indented
  // by 21.
  constexpr std::size_t kColumn = 21;
  std::string indent(kColumn, ' ');
  std::string text = "  " + usage;
  text += text.size() < kColumn ? std::string(kColumn - text.size(), ' ') : "\n" + indent;
  for (char c : help) text += c == '\n' ? "\n" + indent : std::string(1, c);
  return text + "\n";
}

// The match is on the whole name, so "--open=FILE" finds nothing and ParseOptions refuses it as
// unknown.
const Option* FindOption(const std::string& name) {
  for (const Option& option : kOptions)
    if (name == option.name) return &option;
  return nullptr;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options* o, std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const Option* option = FindOption(a);
    // Only a leading "--" makes an unknown name an error; "-x" is taken as a file to open.
    if (!option && a.rfind("--", 0) == 0) return Refuse(error, "unknown option " + a);
    if (!option) {
      o->documents.push_back(a);
      continue;
    }
    if (option->value && i + 1 >= args.size()) return Refuse(error, a + " needs a value");
    // ++i uses up the value, so the loop doesn't look at it as an argument of its own: in "--open
    // --run" the file is named --run and no run is asked for.
    if (!option->apply(*o, option->value ? args[++i] : std::string(), error)) return false;
  }
  return true;
}

std::string HelpText() {
  std::string text = "qzhost.exe [options] [FILE...]\n";
  text += "The plug-in offers the scripts in " + BesideHost("plugins\\QZLuaScripts\\") + "\n\n";
  for (const Option& option : kOptions) {
    std::string usage = std::string(option.name) + (option.value ? std::string(" ") + option.value : "");
    text += HelpLines(usage, option.help);
  }
  text += "\nACTION, for --do, in order (a window not there in 5 s ends the host):\n";
  for (const HelpEntry& action : ActionsHelp()) text += HelpLines(action.usage, action.help);
  return text;
}

std::vector<std::string> CommandLineArgs() {
  int count = 0;
  // If the split fails, wide is null: the loop doesn't run, LocalFree takes the null, and the
  // result is an empty list.
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide && i < count; ++i) {
    // With length -1 the size counts the terminating null: for "abc" n is 4, s holds 3 characters,
    // and the second call's null lands on the string's own terminator. A failed conversion gives 0
    // and an empty argument.
    int n = WideCharToMultiByte(CP_ACP, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide[i], -1, s.data(), n, nullptr, nullptr);
    args.push_back(s);
  }
  LocalFree(wide);
  return args;
}

}  // namespace qzhost
