-- Duplicates the caret line: the line is replaced by two copies of itself.
local text = QZ_GetEditLine()
QZ_SetEditLine(text .. "\r\n" .. text)
