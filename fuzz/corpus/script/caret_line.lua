-- Reads the caret's line and puts it back with a marker.
local column, line = QZ_GetCursorPos()
local text = QZ_GetEditLine(line)
QZ_SetEditLine(text .. " -- seen at " .. column, line)
