#include "standin/windows/host_commands.h"

#include <iterator>
#include <string>

#include "host/messages.h"
#include "standin/base/log.h"
#include "standin/windows/document_files.h"
#include "standin/windows/documents.h"
#include "standin/windows/main_window.h"

namespace qzhost {
namespace {

LRESULT Unload(WPARAM instance) {
  Session().unload(instance);
  return 0;
}

LRESULT SaveCurrent(WPARAM) {
  Document* active = ActiveDocument();
  return active && SaveDocument(active) ? 1 : 0;
}

LRESULT SaveAll(WPARAM) {
  bool ok = true;
  for (auto& d : AllDocuments()) ok = (d->path.empty() || SaveDocument(d.get())) && ok;
  return ok ? 1 : 0;
}

LRESULT CloseAll(WPARAM) {
  Log("host close all");
  CloseAllDocuments();
  return 1;
}

LRESULT New(WPARAM) {
  Document* d = NewDocument("", "");
  Log("host new doc:" + Dec(d->number));
  return 1;
}

LRESULT Close(WPARAM) {
  Document* active = ActiveDocument();
  if (!active) return 0;
  Log("host close doc:" + Dec(active->number));
  CloseDocument(active);
  return 1;
}

// The host's Open dialog, played by a modal box: a host call that waits for the user.
LRESULT ShowOpenDialog(WPARAM) {
  Log("host open dialog");
  MessageBoxA(MainWindow(), "The host's Open dialog (stand-in)", "Open", MB_OKCANCEL);
  Log("host open dialog closed");
  return 0;
}

// A compile, played by half a second of work: a host call that keeps the script waiting
// for less than a second.
LRESULT CompileActiveFile(WPARAM) {
  Sleep(500);
  Log("host compiled");
  return 1;
}

// A project's compile, played by a second and a half of work: a host call longer than the
// second of it that the runaway guard counts.
LRESULT CompileProject(WPARAM) {
  Sleep(1500);
  Log("host compiled the project");
  return 1;
}

struct HostCommand {
  const char* name;
  LRESULT (*carryOut)(WPARAM);  // nullptr: only logged, answered with 0
};

// In the host's order, from UNLOADPLUGIN (2524) on.
const HostCommand kHostCommands[] = {
    {"UNLOADPLUGIN", Unload},     {"OPENFILE", nullptr},
    {"SAVECURRENT", SaveCurrent}, {"SAVEALL", SaveAll},
    {"CLOSEALL", CloseAll},       {"COMPILEACTIVEFILE", CompileActiveFile},
    {"COMPILEPROJECT", CompileProject}, {"VOLECOMPILEPROJECT", nullptr},
    {"ISVOLEACTIVE", nullptr},    {"NEWDOCUMENT", New},
    {"SHOWOPENDIALOG", ShowOpenDialog},  {"CLOSE", Close},
    {"SHOWPRINTDIALOG", nullptr}, {"COMMANDPROMPT", nullptr},
    {"EXIT", nullptr},            {"SHOWEDITOROPTIONS", nullptr},
    {"SHOWENVIRONMENTOPTIONS", nullptr}, {"SHOWARRANGETABS", nullptr},
    {"SHOWCODEANALYZER", nullptr}, {"SHOWCODETIP", nullptr},
    {"SHOWFILEASSOCIATIONS", nullptr}, {"SHOWPLUGINS", nullptr},
    {"SHOWFUNCTIONLIST", nullptr}, {"NEWPROJECT", nullptr},
    {"OPENPROJECT", nullptr},     {"CLOSEPROJECT", nullptr},
    {"SAVEPROJECT", nullptr},     {"SAVEPROJECTAS", nullptr},
    {"COMPILERDEFAULTS", nullptr}, {"PRIMARYFILE", nullptr},
    {"COMMANDLINE", nullptr},     {"CUSTOMHELP", nullptr},
    {"GETEDITOROPTIONS", nullptr}, {"SETEDITOROPTIONS", nullptr},
};
constexpr UINT kFirstHostCommand = qz::UNLOADPLUGIN;
constexpr UINT kHostCommandCount = static_cast<UINT>(std::size(kHostCommands));
static_assert(kHostCommandCount == 2557 - 2524 + 1, "one row for each host command");

}  // namespace

bool IsHostCommand(UINT message) { return message - kFirstHostCommand < kHostCommandCount; }

const char* HostCommandName(UINT message) {
  return IsHostCommand(message) ? kHostCommands[message - kFirstHostCommand].name : nullptr;
}

LRESULT OnHostCommand(UINT message, WPARAM wParam) {
  const HostCommand& command = kHostCommands[message - kFirstHostCommand];
  if (command.carryOut) return command.carryOut(wParam);
  Log(std::string("host ignored ") + command.name);
  return 0;
}

}  // namespace qzhost
