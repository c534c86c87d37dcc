// Runs a script of a scratch folder as a chosen script is run, against the fake host,
// for the tests of the libraries that reach beyond the script: what the run showed.
#pragma once

#include <string>
#include <vector>

#include "plugin/runner.h"
#include "tests/fake/fake_host.h"
#include "tests/unit/scratch_folder.h"

namespace qz::test {

class LibraryRun {
 public:
  // Writes the script (as main.lua) and runs it; gives the box's text, "" for none.
  std::string RunScript(const std::string& source) {
    host->boxes.clear();
    host->debugOutput.clear();
    ScriptRunner(folder.Write("main.lua", source));
    return host->boxes.empty() ? "" : host->boxes[0].text;
  }

  // The debug lines written, each without "QZLua: " and its line break.
  std::vector<std::string> DebugLines() {
    std::vector<std::string> lines;
    for (const std::string& line : host->debugOutput) lines.push_back(line.substr(7, line.size() - 8));
    return lines;
  }

  fake::HostGuard host;
  ScratchFolder folder;
};

}  // namespace qz::test
