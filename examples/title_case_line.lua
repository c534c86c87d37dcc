#!qzlua string package
-- Gives every word of the caret line a capital first letter: "the QZ host" becomes "The Qz Host".
local text_utils = require "text_utils"
local _, line = QZ_GetCursorPos()
local text = QZ_GetEditLine(line)
if #text < 16383 then QZ_SetEditLine(text_utils.title_case(text), line) end
