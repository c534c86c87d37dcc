// The plug-in's runs, from the menu or the command line: each loads the DLL if its last run
// unloaded it, queries it and runs it; with --runs the next one follows, with --exit the
// host logs its end state and closes after the last. A run asked for during a run (a script
// can choose the menu's Run) calls the plug-in again at once, as a host would.
#pragma once

#include "standin/options.h"

namespace qzhost {

void PlanRuns(const Options& options);  // kept for the session: the runs, --exit, the reports
void OnRunPlugin();
void OnFinish();

}  // namespace qzhost
