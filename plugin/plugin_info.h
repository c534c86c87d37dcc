// The plug-in's description, as the host's plug-in list shows it.
#pragma once

namespace qz {

constexpr const char* kPluginInfo[6] = {
    "Lua script interface",                  // name; also the caption of the error box
    "0.86b",                                 // version
    "02-03-2004",                            // date
    "The QZLua developers",                  // author
    "https://qzlua.example.org/",            // home page
    "qzlua@example.org",                     // contact
};
constexpr const char* kPluginName = kPluginInfo[0];

}  // namespace qz
