// Answers the plug-in's windows as a user would, from a thread of its own: it finds the
// window, then posts key strokes to the focused control or mouse clicks to a control, so the
// plug-in's own message loop, accelerator, default button and focus handling all take part.
//
// Actions, run in order:
//   chooser        wait for the "Choose Lua script" window; log its entries, selection, focus
//   box            wait for a new message box; log its caption and text
//   key K          press K in the focused control: Enter, Escape, Tab, Space, Up, Down, Left,
//                  Right, Home, End, F1..F12, a letter or digit; Alt+K holds Alt
//   type K         type K through the system's input, without waiting: it reaches whichever
//                  window has the focus when the host takes it, even from a frozen host
//   click TEXT     click the button labelled TEXT in the current window
//   dblclick N     double-click list box entry N (from 0) in the current window
//   closed         wait until the current window is gone
//   sleep MS       wait MS milliseconds
//   pause FILE     create FILE and wait until someone deletes it
//   delete NAME    delete file NAME of the script folder (one that cannot be deleted is a
//                  host failure, as below)
// A window that does not come within a few seconds, or no longer can, is a host failure: the
// host logs it and exits at once with kStatusTimeout. With several runs, the actions are
// carried out again for each run, once the run before has ended.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace qzhost {

bool CheckActions(const std::vector<std::string>& actions, std::string* error);
void StartActions(const std::vector<std::string>& actions, int runs);
void RunEnded();       // no further window will come from the current run
void WaitForActions(); // pumps messages until the actions are done

}  // namespace qzhost
