// The resource ids of the editor's dialogs and of their controls, for editor_dialogs.rc
// and editor_dialogs.cpp alike (the resource compiler reads only the preprocessor's names).
#pragma once

#define IDD_GOTOLINE 200
#define IDD_FIND 201
#define IDD_REPLACE 202
#define IDD_PROPERTIES 203

#define IDC_PROMPT 0xFFFF  /* first, as a message box's text: what the automation reads */
#define IDC_LINE 300
#define IDC_FINDTEXT 301
#define IDC_REPLACETEXT 302
#define IDC_MATCHCASE 303
#define IDC_WHOLEWORD 304
#define IDC_REPLACE 305
#define IDC_REPLACEALL 306
#define IDC_TABSIZE 307
#define IDC_EXPANDTABS 308
#define IDC_READONLY 309
