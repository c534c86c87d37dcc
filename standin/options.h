// The command line: by hand, qzhost.exe [FILE...]; for tests and the demo, options that open
// documents, run the plug-in, answer its windows and log everything. The options are listed
// once, in options.cpp, with their help.
#pragma once

#include <string>
#include <vector>

#include "platform/float_state.h"
#include "standin/model/text_buffer.h"

namespace qzhost {

struct Options {
  std::string logPath;
  std::string pluginPath;               // default: QZLua.dll beside the host
  std::vector<std::string> documents;   // also the plain file arguments
  bool hasCaret = false;                // in the last document opened
  Position caret;
  bool hasAnchor = false;               // the selection's other end
  Position anchor;
  bool setClipboard = false;
  bool emptyClipboard = false;
  std::string clipboard;
  bool setClipboardUnicode = false;     // CF_UNICODETEXT, with \uXXXX escapes
  std::string clipboardUnicode;
  std::vector<std::string> clipboardFormats;  // NAME=BYTES: a registered format
  bool getLineWhole = false;            // GETLINE copies a line of any length
  std::vector<std::string> hide;        // paths given the hidden attribute
  std::vector<std::string> system;      // paths given the system attribute
  bool run = false;
  int runs = 1;                         // each loading the DLL anew
  bool memoryReport = false;
  bool latency = false;
  bool hasFloatState = false;           // the host's own floating-point state
  sys::FloatState floatState{};
  std::vector<std::string> actions;     // in order (see automation.h)
  bool exitWhenDone = false;
  int timeoutSeconds = 20;              // the watchdog, with --exit
  bool help = false;
};

// False with a message in error for an unknown option or a bad or missing value.
bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error);
std::vector<std::string> CommandLineArgs();  // this process's arguments after the program name
std::string HelpText();                      // every option and every action, for --help

}  // namespace qzhost
