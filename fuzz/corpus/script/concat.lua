local s = "ab\0cd"
QZ_SetClipboard(s)
QZ_MsgBox(s, s)
QZ_Type(s, s, 12, 1e300, -0.0)
local long = "0123456789"
for i = 1, 12 do long = long .. long end
QZ_SetEditLine(long)
QZ_GetEditLine()
