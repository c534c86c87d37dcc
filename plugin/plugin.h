// The plug-in's module state and the portable bodies of its entry points.
// plugin/exports.cpp wraps each body as the export the host calls.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system.h"

namespace qz {

// Set when the library is attached, kept until it is unloaded (the module's own handle,
// instanceHandle, is in host/context.h).
inline std::string scriptFolder;

// Reasons of the library entry point.
constexpr unsigned long kProcessDetach = 0, kProcessAttach = 1;
constexpr unsigned long kThreadAttach = 2, kThreadDetach = 3;

// The library entry point: 1 (TRUE) for the four known reasons, 0 otherwise.
int LibraryEntry(sys::Instance instance, unsigned long reason);
void AttachLibrary(sys::Instance instance);

// Puts the six description texts into the host's string variables,
// releasing what they held. Always 1.
int QueryPlugin(sys::OleString* const texts[6]);

// One run: store the host context, choose a script, run it, ask to be
// unloaded. Always 0. A run asked for while one is under way does nothing.
int RunPlugin(const std::uint32_t* const values[6]);

// Posts UNLOADPLUGIN to the host main window; the host unloads us after the run.
void PostUnloadRequest();

}  // namespace qz
