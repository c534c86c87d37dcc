/*
 * Holds the table that pairs each message name with its number and tells whether a given number is
 * in it. The names serve whoever walks the table with its count, while IsSendableMessage goes by
 * the number alone. The header has to be included here: its extern declarations give these const
 * objects external linkage, and without them a namespace-scope const would be private to this file
 * and the other users would not link.
 */
#include "script/libraries/sendable_messages.h"

namespace qz {

// Our reading of the host's messages by their names: queries that give a number, switches
// that take one (a line's bookmark among them: its line and on or off), and commands on the
// editor's own text. In _QZM's order.
const NamedMessage kSendableMessages[] = {
    {"ISCOLORSYNTAXENABLED", 2644},     {"ISWHITESPACEDISPLAYENABLE", 2834},
    {"ENABLETABEXPAND", 2835},          {"ISTABEXPANDENABLED", 2836},
    {"GETTABSIZE", 2846},               {"ISSMOOTHSCROLLINGENABLED", 2854},
    {"SETREADONLY", 2864},              {"ISREADONLY", 2874},
    {"ISLINETOOLTIPSENABLED", 2894},    {"ISLEFTMARGINENABLED", 2914},
    {"ISCOLUMNSELENABLED", 2916},       {"ISDRAGDROPENABLED", 2918},
    {"ENABLEOVERTYPE", 2924},           {"ISOVERTYPEENABLED", 2934},
    {"ISCASESENSITIVEENABLED", 2954},   {"ISPRESERVECASEENABLED", 2956},
    {"ISWHOLEWORDENABLED", 2974},       {"SETTOPINDEX", 2984},
    {"GETTOPINDEX", 2994},              {"GETVISIBLELINECOUNT", 3004},
    {"GETTEXTLENGTH", 3374},            {"GETLINECOUNT", 3389},
    {"GETLINELENGTH", 3404},            {"DELETELINE", 3424},
    {"SELECTLINE", 3459},               {"DELETESEL", 3464},
    {"ISMODIFIED", 3484},               {"SETMODIFIED", 3485},
    {"ENABLECRLF", 3494},               {"ISCRLFENABLED", 3504},
    {"SETSPLITTERPOS", 3924},           {"GETSPLITTERPOS", 3925},
    {"GETAUTOINDENTMODE", 4134},        {"CANUNDO", 4324},
    {"CANREDO", 4334},                  {"CANCUT", 4344},
    {"CANCOPY", 4354},                  {"CANPASTE", 4364},
    {"REDO", 4374},                     {"CLEARUNDOBUFFER", 4375},
    {"UNDO", 4384},                     {"CUT", 4394},
    {"COPY", 4404},                     {"PASTE", 4414},
    {"SETUNDOLIMIT", 4424},             {"GETUNDOLIMIT", 4434},
    {"GETVIEWCOUNT", 4624},             {"GETCURRENTVIEW", 4634},
    {"SHOWSCROLLBAR", 4724},            {"HASSCROLLBAR", 4734},
    {"ENABLESPLITTER", 4744},           {"ISSPLITTERENABLED", 4754},
    {"ISSELBOUNDSENABLED", 4794},       {"ENABLEREGEXP", 4824},
    {"ISREGEXPENABLED", 4834},          {"SETBOOKMARK", 4884},
    {"GETBOOKMARK", 4894},              {"ENABLEHIDESEL", 4954},
    {"ISHIDESELENABLED", 4964},         {"SETHIGHLIGHTEDLINE", 4974},
    {"GETHIGHLIGHTEDLINE", 4984},       {"ISNORMALIZECASEENABLED", 5004},
    {"ENABLEOVERTYPECARET", 5034},      {"ISOVERTYPECARETENABLED", 5044},
    {"SETBORDERSTYLE", 5184},           {"GETBORDERSTYLE", 5194},
};
// Counted here because the header declares the array without a size, so sizeof works on it only
// after the definition above. The count follows the table by itself: 66 entries now, 67 once a
// pair is added.
const std::size_t kSendableMessageCount = sizeof kSendableMessages / sizeof kSendableMessages[0];

// Takes the same table and count that the header exposes, so a pair added above is accepted here
// with no second list to keep in step.
bool IsSendableMessage(unsigned number) {
  return IsListed(kSendableMessages, kSendableMessageCount, number);
}

}  // namespace qz
