#include "standin/options.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>

#include "standin/automation.h"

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

bool ParseCount(const std::string& text, int* n) {
  *n = std::atoi(text.c_str());
  return *n > 0;
}

// Takes the option's value (empty for a flag); false with a message for a bad value.
using Apply = bool (*)(Options& o, const std::string& value, std::string* error);

struct Option {
  const char* name;
  const char* value;  // what the value is, for the help; nullptr for a flag
  const char* help;
  Apply apply;
};

const Option kOptions[] = {
    {"--open", "FILE", "open FILE as a document (repeatable; plain FILE arguments too)",
     [](Options& o, const std::string& v, std::string*) { o.documents.push_back(v); return true; }},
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
    {"--clipboard-empty", nullptr, "empty the clipboard first",
     [](Options& o, const std::string&, std::string*) { return o.emptyClipboard = true; }},
    {"--hide", "PATH", "give PATH the hidden attribute",
     [](Options& o, const std::string& v, std::string*) { o.hide.push_back(v); return true; }},
    {"--system", "PATH", "give PATH the system attribute",
     [](Options& o, const std::string& v, std::string*) { o.system.push_back(v); return true; }},
    {"--plugin", "FILE", "the plug-in (default QZLua.dll beside qzhost.exe)",
     [](Options& o, const std::string& v, std::string*) { o.pluginPath = v; return true; }},
    {"--run", nullptr, "run the plug-in once started",
     [](Options& o, const std::string&, std::string*) { return o.run = true; }},
    {"--runs", "N", "run it N times, one after the other (load, query, run, unload)",
     [](Options& o, const std::string& v, std::string* e) {
       if (!ParseCount(v, &o.runs)) return Refuse(e, "--runs wants a number of runs");
       return o.run = true;
     }},
    {"--do", "ACTION", "answer the plug-in's windows (repeatable, in order; below)",
     [](Options& o, const std::string& v, std::string*) { o.actions.push_back(v); return true; }},
    {"--log", "FILE", "log every exchange with the plug-in",
     [](Options& o, const std::string& v, std::string*) { o.logPath = v; return true; }},
    {"--memory-report", nullptr, "log the process's memory before each run and at the end",
     [](Options& o, const std::string&, std::string*) { return o.memoryReport = true; }},
    {"--latency", nullptr, "log the time from each key stroke to the plug-in's next send",
     [](Options& o, const std::string&, std::string*) { return o.latency = true; }},
    {"--exit", nullptr, "exit when the run is over",
     [](Options& o, const std::string&, std::string*) { return o.exitWhenDone = true; }},
    {"--timeout", "SECONDS", "with --exit: give up after SECONDS (default 20)",
     [](Options& o, const std::string& v, std::string* e) {
       if (!ParseCount(v, &o.timeoutSeconds)) return Refuse(e, "--timeout wants a number of seconds");
       return true;
     }},
    {"--help", nullptr, "this list",
     [](Options& o, const std::string&, std::string*) { return o.help = true; }},
};

// "  USAGE   help", the help's further lines under its first.
std::string HelpLines(const std::string& usage, const std::string& help) {
  constexpr std::size_t kColumn = 21;
  std::string indent(kColumn, ' ');
  std::string text = "  " + usage + std::string(usage.size() + 2 < kColumn ? kColumn - usage.size() - 2 : 1, ' ');
  for (char c : help) text += c == '\n' ? "\n" + indent : std::string(1, c);
  return text + "\n";
}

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
    if (!option && a.rfind("--", 0) == 0) return Refuse(error, "unknown option " + a);
    if (!option) {
      o->documents.push_back(a);
      continue;
    }
    if (option->value && i + 1 >= args.size()) return Refuse(error, a + " needs a value");
    if (!option->apply(*o, option->value ? args[++i] : std::string(), error)) return false;
  }
  return true;
}

std::string HelpText() {
  std::string text = "qzhost.exe [options] [FILE...]\n";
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
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide && i < count; ++i) {
    int n = WideCharToMultiByte(CP_ACP, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide[i], -1, s.data(), n, nullptr, nullptr);
    args.push_back(s);
  }
  LocalFree(wide);
  return args;
}

}  // namespace qzhost
