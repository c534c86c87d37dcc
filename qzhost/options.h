// The command line: by hand, qzhost.exe [FILE...]; for tests and the demo, options that open
// documents, run the plug-in, answer its windows and log everything.
#pragma once

#include <string>
#include <vector>

#include "platform/float_state.h"
#include "qzhost/text_buffer.h"

namespace qzhost {

struct Options {
  std::string logPath;                  // --log FILE
  std::string pluginPath;               // --plugin FILE (default: QZLua.dll beside the host)
  std::vector<std::string> documents;   // --open FILE, or plain file arguments
  bool hasCaret = false;                // --caret LINE:COLUMN, in the last document opened
  Position caret;
  bool hasAnchor = false;               // --select LINE:COLUMN, the selection's other end
  Position anchor;
  bool setClipboard = false;            // --clipboard TEXT
  bool emptyClipboard = false;          // --clipboard-empty
  std::string clipboard;
  bool setClipboardUnicode = false;     // --clipboard-unicode TEXT: CF_UNICODETEXT, \uXXXX escapes
  std::string clipboardUnicode;
  std::vector<std::string> clipboardFormats;  // --clipboard-format NAME=BYTES: a registered format
  bool getLineWhole = false;            // --getline-whole: GETLINE copies a line of any length
  std::vector<std::string> hide;        // --hide PATH: sets the hidden attribute
  std::vector<std::string> system;      // --system PATH: sets the system attribute
  bool run = false;                     // --run: run the plug-in once started
  int runs = 1;                         // --runs N: N runs, each loading the DLL anew (implies --run)
  bool memoryReport = false;            // --memory-report: log the memory before each run and at the end
  bool latency = false;                 // --latency: log each key's time to the plug-in's next send
  bool hasFloatState = false;           // --fp-state X87,MXCSR: the host's floating-point state
  sys::FloatState floatState{};
  std::vector<std::string> actions;     // --do ACTION, in order (see automation.h)
  bool exitWhenDone = false;            // --exit
  int timeoutSeconds = 20;              // --timeout SECONDS: the watchdog, with --exit
  bool help = false;                    // --help
};

// False with a message in error for an unknown option or a missing value.
bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error);
std::vector<std::string> CommandLineArgs();  // this process's arguments after the program name

extern const char kUsage[];

}  // namespace qzhost
