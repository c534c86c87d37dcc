-- Shows where the caret is, in the editor's own numbering, and its line's text.
local column, line = QZ_GetCursorPos()
QZ_MsgBox("Line " .. line .. ", column " .. column .. ":\r\n" .. QZ_GetEditLine(line),
          "Caret")
