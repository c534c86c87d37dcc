// Answers the plug-in's windows as a user would, from a thread of its own: it finds the
// window, then posts key strokes to the focused control or mouse clicks to a control, so the
// plug-in's own message loop, accelerator, default button and focus handling all take part.
//
// The actions (--do), run in order, are listed once, in automation.cpp, with the help that
// --help prints. A window that does not come within a few seconds, or no longer can, is a
// host failure: the host logs it and exits at once with kStatusTimeout. With several runs,
// the actions are carried out again for each run, once the run before has ended.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "standin/base/help_entry.h"

namespace qzhost {

bool CheckActions(const std::vector<std::string>& actions, std::string* error);
std::vector<HelpEntry> ActionsHelp();  // for --help
void StartActions(const std::vector<std::string>& actions, int runs);
void RunEnded();        // no further window will come from the current run
void WaitForActions();  // pumps messages until the actions are done
void ReleaseActions();  // the thread's handle, its event and the queue hook

}  // namespace qzhost
