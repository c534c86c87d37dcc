local saved = QZ_GetClipboard()
QZ_Type("local x = ", 1, "\n")
QZ_SetClipboard("one", "two", nil, 3)
if QZ_GetClipboard() ~= "one\rtwo\r\r3" then QZ_MsgBox("clipboard", "check") end
QZ_SetClipboard(saved)
