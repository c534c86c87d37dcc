/*
 * Turns a fixed list of named numbers into Lua source text and runs it, so that scripts find the
 * numbers as fields of three global tables. Control starts at InstallConstantTables, which hands
 * the list to BuildConstantChunks and runs the three strings it gives. The builder walks the list
 * twice, first to add up sizes and then to copy bytes, and both walks ask ChunkOf where an entry
 * belongs. The index 0, 1 or 2 ties kinds, table heads, sizes, write pointers and results
 * together, so their orders must agree. No state is kept between calls.
 */
#include "script/constants.h"

#include <cstring>

#include "script/binding.h"

namespace qz {

// The 34 host, 119 command and 100 message rows fill the 253 places of kConstantCount exactly. A
// row added without raising the count does not compile; a row removed without lowering it leaves
// an entry of null pointers, which strcmp and strlen must not be given. Names become bare keys in
// Lua source, so each must be a Lua identifier and no reserved word: END passes because Lua's
// "end" is lower case. A name may recur under another kind, as UNDO does with 129 and 4384, since
// each kind has its own table.
const Constant ConstantData[kConstantCount] = {
    // _QZP: messages to the host main window
    {"P", "UNLOADPLUGIN", "2524"},
    {"P", "OPENFILE", "2525"},
    {"P", "SAVECURRENT", "2526"},
    {"P", "SAVEALL", "2527"},
    {"P", "CLOSEALL", "2528"},
    {"P", "COMPILEACTIVEFILE", "2529"},
    {"P", "COMPILEPROJECT", "2530"},
    {"P", "VOLECOMPILEPROJECT", "2531"},
    {"P", "ISVOLEACTIVE", "2532"},
    {"P", "NEWDOCUMENT", "2533"},
    {"P", "SHOWOPENDIALOG", "2534"},
    {"P", "CLOSE", "2535"},
    {"P", "SHOWPRINTDIALOG", "2536"},
    {"P", "COMMANDPROMPT", "2537"},
    {"P", "EXIT", "2538"},
    {"P", "SHOWEDITOROPTIONS", "2539"},
    {"P", "SHOWENVIRONMENTOPTIONS", "2540"},
    {"P", "SHOWARRANGETABS", "2541"},
    {"P", "SHOWCODEANALYZER", "2542"},
    {"P", "SHOWCODETIP", "2543"},
    {"P", "SHOWFILEASSOCIATIONS", "2544"},
    {"P", "SHOWPLUGINS", "2545"},
    {"P", "SHOWFUNCTIONLIST", "2546"},
    {"P", "NEWPROJECT", "2547"},
    {"P", "OPENPROJECT", "2548"},
    {"P", "CLOSEPROJECT", "2549"},
    {"P", "SAVEPROJECT", "2550"},
    {"P", "SAVEPROJECTAS", "2551"},
    {"P", "COMPILERDEFAULTS", "2552"},
    {"P", "PRIMARYFILE", "2553"},
    {"P", "COMMANDLINE", "2554"},
    {"P", "CUSTOMHELP", "2555"},
    {"P", "GETEDITOROPTIONS", "2556"},
    {"P", "SETEDITOROPTIONS", "2557"},
    // _QZC: editor commands, for QZ_ExeCmd
    {"C", "WORDUPPERCASE", "100"},
    {"C", "WORDTRANSPOSE", "101"},
    {"C", "WORDRIGHTEXTEND", "102"},
    {"C", "WORDRIGHT", "103"},
    {"C", "WORDENDRIGHT", "104"},
    {"C", "WORDENDRIGHTEXTEND", "105"},
    {"C", "WORDLOWERCASE", "106"},
    {"C", "WORDLEFTEXTEND", "107"},
    {"C", "WORDLEFT", "108"},
    {"C", "WORDENDLEFT", "109"},
    {"C", "WORDENDLEFTEXTEND", "110"},
    {"C", "WORDDELETETOSTART", "111"},
    {"C", "WORDDELETETOEND", "112"},
    {"C", "WORDCAPITALIZE", "113"},
    {"C", "WINDOWSTART", "114"},
    {"C", "WINDOWSCROLLUP", "115"},
    {"C", "WINDOWSCROLLTOTOP", "116"},
    {"C", "WINDOWSCROLLTOCENTER", "117"},
    {"C", "WINDOWSCROLLTOBOTTOM", "118"},
    {"C", "WINDOWSCROLLRIGHT", "119"},
    {"C", "WINDOWSCROLLLEFT", "120"},
    {"C", "WINDOWSCROLLDOWN", "121"},
    {"C", "WINDOWRIGHTEDGE", "122"},
    {"C", "WINDOWLEFTEDGE", "123"},
    {"C", "WINDOWEND", "124"},
    {"C", "UPPERCASESELECTION", "125"},
    {"C", "UNTABIFYSELECTION", "126"},
    {"C", "UNINDENTSELECTION", "127"},
    {"C", "UNDOCHANGES", "128"},
    {"C", "UNDO", "129"},
    {"C", "TABIFYSELECTION", "130"},
    {"C", "SENTENCERIGHT", "131"},
    {"C", "SENTENCELEFT", "132"},
    {"C", "SENTENCECUT", "133"},
    {"C", "SELECTSWAPANCHOR", "134"},
    {"C", "SELECTPARA", "135"},
    {"C", "SELECTLINE", "136"},
    {"C", "SELECTALL", "137"},
    {"C", "REDOCHANGES", "138"},
    {"C", "REDO", "139"},
    {"C", "PASTE", "140"},
    {"C", "PARAUP", "141"},
    {"C", "PARADOWN", "142"},
    {"C", "PAGEUPEXTEND", "143"},
    {"C", "PAGEUP", "144"},
    {"C", "PAGEDOWNEXTEND", "145"},
    {"C", "PAGEDOWN", "146"},
    {"C", "LOWERCASESELECTION", "147"},
    {"C", "LINEUPEXTEND", "148"},
    {"C", "LINEUP", "149"},
    {"C", "LINETRANSPOSE", "150"},
    {"C", "LINESTART", "151"},
    {"C", "LINEOPENBELOW", "152"},
    {"C", "LINEOPENABOVE", "153"},
    {"C", "LINEENDEXTEND", "154"},
    {"C", "LINEEND", "155"},
    {"C", "LINEDOWNEXTEND", "156"},
    {"C", "LINEDOWN", "157"},
    {"C", "LINEDELETETOSTART", "158"},
    {"C", "LINEDELETETOEND", "159"},
    {"C", "LINEDELETE", "160"},
    {"C", "LINECUT", "161"},
    {"C", "INDENTTOPREV", "162"},
    {"C", "INDENTSELECTION", "163"},
    {"C", "HOMEEXTEND", "164"},
    {"C", "HOME", "165"},
    {"C", "GOTOINDENTATION", "167"},
    {"C", "GOTOLINE", "168"},
    {"C", "FINDREPLACE", "169"},
    {"C", "REPLACE", "170"},
    {"C", "REPLACEALLINBUFFER", "171"},
    {"C", "REPLACEALLINSELECTION", "172"},
    {"C", "FINDPREVWORD", "173"},
    {"C", "FINDPREV", "174"},
    {"C", "FINDNEXTWORD", "175"},
    {"C", "FINDNEXT", "176"},
    {"C", "FINDMARKALL", "177"},
    {"C", "FIND", "178"},
    {"C", "SETFINDTEXT", "179"},
    {"C", "SETREPLACETEXT", "180"},
    {"C", "END", "184"},
    {"C", "TOGGLEOVERTYPE", "186"},
    {"C", "SETREPEATCOUNT", "187"},
    {"C", "DOCUMENTSTARTEXTEND", "188"},
    {"C", "DOCUMENTSTART", "189"},
    {"C", "DOCUMENTENDEXTEND", "190"},
    {"C", "DOCUMENTEND", "191"},
    {"C", "DELETEHORIZONTALSPACE", "192"},
    {"C", "DELETEBLANKLINES", "193"},
    {"C", "DELETEBACK", "194"},
    {"C", "DELETE", "195"},
    {"C", "CUTSELECTION", "196"},
    {"C", "CUT", "197"},
    {"C", "COPY", "198"},
    {"C", "CHARTRANSPOSE", "199"},
    {"C", "CHARRIGHTEXTEND", "200"},
    {"C", "CHARRIGHT", "201"},
    {"C", "CHARLEFTEXTEND", "202"},
    {"C", "CHARLEFT", "203"},
    {"C", "BOOKMARKTOGGLE", "204"},
    {"C", "BOOKMARKPREV", "205"},
    {"C", "BOOKMARKNEXT", "206"},
    {"C", "BOOKMARKCLEARALL", "207"},
    {"C", "BOOKMARKJUMPTOFIRST", "208"},
    {"C", "BOOKMARKJUMPTOLAST", "209"},
    {"C", "APPENDNEXTCUT", "210"},
    {"C", "INSERTCHAR", "211"},
    {"C", "NEWLINE", "212"},
    {"C", "PROPERTIES", "224"},
    {"C", "BEGINUNDO", "225"},
    {"C", "ENDUNDO", "226"},
    {"C", "RESERVED3", "227"},
    {"C", "TOGGLEREGEXP", "228"},
    {"C", "CLEARSELECTION", "229"},
    {"C", "REGEXPON", "230"},
    {"C", "REGEXPOFF", "231"},
    {"C", "OVERTYPEON", "240"},
    {"C", "OVERTYPEOFF", "241"},
    {"C", "LAST", "242"},
    // _QZM: editor messages
    {"M", "ISCOLORSYNTAXENABLED", "2644"},
    {"M", "ISWHITESPACEDISPLAYENABLE", "2834"},
    {"M", "ENABLETABEXPAND", "2835"},
    {"M", "ISTABEXPANDENABLED", "2836"},
    {"M", "GETTABSIZE", "2846"},
    {"M", "ISSMOOTHSCROLLINGENABLED", "2854"},
    {"M", "SETREADONLY", "2864"},
    {"M", "ISREADONLY", "2874"},
    {"M", "ISLINETOOLTIPSENABLED", "2894"},
    {"M", "ISLEFTMARGINENABLED", "2914"},
    {"M", "ISCOLUMNSELENABLED", "2916"},
    {"M", "ISDRAGDROPENABLED", "2918"},
    {"M", "ENABLEOVERTYPE", "2924"},
    {"M", "ISOVERTYPEENABLED", "2934"},
    {"M", "ISCASESENSITIVEENABLED", "2954"},
    {"M", "ISPRESERVECASEENABLED", "2956"},
    {"M", "ISWHOLEWORDENABLED", "2974"},
    {"M", "SETTOPINDEX", "2984"},
    {"M", "GETTOPINDEX", "2994"},
    {"M", "GETVISIBLELINECOUNT", "3004"},
    {"M", "HITTEST", "3014"},
    {"M", "INSERTFILE", "3344"},
    {"M", "INSERTTEXT", "3354"},
    {"M", "SETTEXT", "3359"},
    {"M", "REPLACETEXT", "3364"},
    {"M", "GETTEXTLENGTH", "3374"},
    {"M", "GETTEXT", "3384"},
    {"M", "GETLINECOUNT", "3389"},
    {"M", "GETLINE", "3394"},
    {"M", "GETLINELENGTH", "3404"},
    {"M", "GETWORD", "3405"},
    {"M", "GETWORDLENGTH", "3406"},
    {"M", "ADDTEXT", "3414"},
    {"M", "DELETELINE", "3424"},
    {"M", "INSERTLINE", "3434"},
    {"M", "GETSEL", "3444"},
    {"M", "GETSELFROMPOINT", "3449"},
    {"M", "SETSEL", "3454"},
    {"M", "SELECTLINE", "3459"},
    {"M", "DELETESEL", "3464"},
    {"M", "REPLACESEL", "3474"},
    {"M", "ISMODIFIED", "3484"},
    {"M", "SETMODIFIED", "3485"},
    {"M", "ENABLECRLF", "3494"},
    {"M", "ISCRLFENABLED", "3504"},
    {"M", "EXECUTECMD", "3724"},
    {"M", "SETSPLITTERPOS", "3924"},
    {"M", "GETSPLITTERPOS", "3925"},
    {"M", "GETAUTOINDENTMODE", "4134"},
    {"M", "CANUNDO", "4324"},
    {"M", "CANREDO", "4334"},
    {"M", "CANCUT", "4344"},
    {"M", "CANCOPY", "4354"},
    {"M", "CANPASTE", "4364"},
    {"M", "REDO", "4374"},
    {"M", "CLEARUNDOBUFFER", "4375"},
    {"M", "UNDO", "4384"},
    {"M", "CUT", "4394"},
    {"M", "COPY", "4404"},
    {"M", "PASTE", "4414"},
    {"M", "SETUNDOLIMIT", "4424"},
    {"M", "GETUNDOLIMIT", "4434"},
    {"M", "GETVIEWCOUNT", "4624"},
    {"M", "GETCURRENTVIEW", "4634"},
    {"M", "SHOWSCROLLBAR", "4724"},
    {"M", "HASSCROLLBAR", "4734"},
    {"M", "ENABLESPLITTER", "4744"},
    {"M", "ISSPLITTERENABLED", "4754"},
    {"M", "ISSELBOUNDSENABLED", "4794"},
    {"M", "ENABLEREGEXP", "4824"},
    {"M", "ISREGEXPENABLED", "4834"},
    {"M", "SETITEMDATA", "4844"},
    {"M", "GETITEMDATA", "4854"},
    {"M", "SETBOOKMARK", "4884"},
    {"M", "GETBOOKMARK", "4894"},
    {"M", "SETALLBOOKMARKS", "4904"},
    {"M", "GETALLBOOKMARKS", "4914"},
    {"M", "POSFROMCHAR", "4944"},
    {"M", "ENABLEHIDESEL", "4954"},
    {"M", "ISHIDESELENABLED", "4964"},
    {"M", "SETHIGHLIGHTEDLINE", "4974"},
    {"M", "GETHIGHLIGHTEDLINE", "4984"},
    {"M", "ISNORMALIZECASEENABLED", "5004"},
    {"M", "SETDIVIDER", "5014"},
    {"M", "GETDIVIDER", "5024"},
    {"M", "ENABLEOVERTYPECARET", "5034"},
    {"M", "ISOVERTYPECARETENABLED", "5044"},
    {"M", "SETFINDTEXT", "5054"},
    {"M", "GETFINDTEXT", "5064"},
    {"M", "SETREPLACETEXT", "5074"},
    {"M", "GETREPLACETEXT", "5084"},
    {"M", "SETIMAGELIST", "5094"},
    {"M", "GETIMAGELIST", "5104"},
    {"M", "SETMARGINIMAGES", "5114"},
    {"M", "GETMARGINIMAGES", "5124"},
    {"M", "SETCARETPOS", "5154"},
    {"M", "VIEWCOLTOBUFFERCOL", "5164"},
    {"M", "BUFFERCOLTOVIEWCOL", "5174"},
    {"M", "SETBORDERSTYLE", "5184"},
    {"M", "GETBORDERSTYLE", "5194"},
};

namespace {

// The chunk that an entry of this kind goes into, or -1: the comparison is exact.
int ChunkOf(const char* kind) {
  // The positions here are the indexes into kHeads and the result: swapping "P" and "C" in this
  // row alone would put the editor commands into _QZP.
  static const char* const kKinds[3] = {"P", "C", "M"};
  for (int k = 0; k < 3; ++k)
    if (std::strcmp(kind, kKinds[k]) == 0) return k;
  // An unknown kind, which includes a lower-case "p", is skipped rather than reported. Both walks
  // must test for -1 before they use the index, as it lies outside their arrays.
  return -1;
}

// Gives the place just behind the copied bytes, so a caller that stores it back can write piece
// after piece. No ending zero is written and no room is checked: the target must have been sized
// beforehand.
char* Put(char* out, const char* text, std::size_t length) {
  std::memcpy(out, text, length);
  return out + length;
}

}  // namespace

// The chunks are built anew every run, so each is sized in a first walk and written in a
// second: appending entry by entry was most of their cost.
std::array<std::string, 3> BuildConstantChunks(const Constant* constants, std::size_t count) {
  static const char* const kHeads[3] = {"_QZP = {", "_QZC = {", "_QZM = {"};
  // The starting sizes, the copying of the heads and the test for a kind without entries all rest
  // on this one number, so the three heads must stay equally long.
  constexpr std::size_t kHead = 8;  // each head's length
  std::array<std::size_t, 3> sizes = {kHead, kHead, kHead};
  for (std::size_t i = 0; i < count; ++i) {
    int k = ChunkOf(constants[i].kind);
    // Counts the same pieces that the second walk writes: 3 bytes for " = " and 2 for ", ". If
    // only one walk is changed, the text runs past the string's end or leaves zero bytes in it.
    // The row UNLOADPLUGIN with 2524 adds 12 + 3 + 4 + 2 = 21.
    if (k >= 0) sizes[k] += std::strlen(constants[i].name) + 3 + std::strlen(constants[i].value) + 2;
  }
  std::array<std::string, 3> chunks;
  std::array<char*, 3> out{};
  for (int k = 0; k < 3; ++k) {
    // An entry adds at least 5 bytes, so a size still equal to kHead means that none came, and 2
    // bytes are added for the closing brace and space. With entries no extra room is needed,
    // because the brace replaces the last comma.
    chunks[k].resize(sizes[k] == kHead ? kHead + 2 : sizes[k]);
    // The pointer is taken after the resize, which may move the string's buffer. From here on the
    // strings must not change size, or the pointers in out would dangle.
    out[k] = Put(&chunks[k][0], kHeads[k], kHead);
  }
  // Each kind has its own write pointer, so kinds may be mixed in the list; within a table the
  // entries keep the list's order.
  for (std::size_t i = 0; i < count; ++i) {
    int k = ChunkOf(constants[i].kind);
    if (k < 0) continue;  // an unknown kind lands in no table
    out[k] = Put(out[k], constants[i].name, std::strlen(constants[i].name));
    out[k] = Put(out[k], " = ", 3);
    out[k] = Put(out[k], constants[i].value, std::strlen(constants[i].value));
    out[k] = Put(out[k], ", ", 2);
  }
  // The comma behind the last entry becomes the closing brace: "..., LAST = 242} ".
  for (int k = 0; k < 3; ++k) {
    // With LAST = 242 as the only "C" entry the size is 8 + 12 = 20: the final comma stands at
    // index 18 and becomes the brace, and the space at 19 stays. With no entry there is no comma
    // to replace, and out[k] still points just behind the head, so the result is the ten bytes
    // "_QZC = {} ".
    if (sizes[k] == kHead)
      Put(out[k], "} ", 2);  // a kind with no entries still gives a valid table
    else
      chunks[k][sizes[k] - 2] = '}';
  }
  return chunks;
}

// All three texts are finished before the first one runs, and they live until this function
// returns. The codes of the first two runs are not looked at, so neither decides whether the next
// chunk is run.
int InstallConstantTables(lua_State* L) {
  std::array<std::string, 3> chunks = BuildConstantChunks(ConstantData, kConstantCount);
  RunChunk(L, chunks[0]);
  RunChunk(L, chunks[1]);
  return RunChunk(L, chunks[2]);
}

}  // namespace qz
