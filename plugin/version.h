// The plug-in's name, version and authors, shared by its description texts and its version
// resource. Macros and a guard, not constexpr and #pragma once: windres reads this file too.
#ifndef QZLUA_PLUGIN_VERSION_H
#define QZLUA_PLUGIN_VERSION_H

#define QZLUA_NAME "Lua script interface"
#define QZLUA_VERSION_TEXT "0.86b"
#define QZLUA_VERSION_NUMBERS 0, 86, 2, 0  // b, the second letter, as the third number
#define QZLUA_AUTHORS "The QZLua developers"
#define QZLUA_COPYRIGHT_YEAR "2026"

#endif
