#!qzlua string package
-- Trims the caret line and makes each run of blanks inside it one blank.
local text_utils = require "text_utils"
local _, line = QZ_GetCursorPos()
local text = QZ_GetEditLine(line)
if #text < 16383 then QZ_SetEditLine(text_utils.squeeze(text_utils.trim(text)), line) end
