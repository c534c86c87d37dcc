// The plug-in's description, as the host's plug-in list shows it.
#pragma once

#include "plugin/version.h"

namespace qz {

constexpr const char* kPluginInfo[6] = {
    QZLUA_NAME,                              // name; also the caption of the error box
    QZLUA_VERSION_TEXT,                      // version
    "02-03-2004",                            // date
    QZLUA_AUTHORS,                           // author
    "https://qzlua.example.org/",            // home page
    "qzlua@example.org",                     // contact
};
constexpr const char* kPluginName = kPluginInfo[0];

}  // namespace qz
