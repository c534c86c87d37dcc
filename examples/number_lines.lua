#!qzlua string
-- Puts each line's number before it, padded to the width of the largest: "  7: text".
QZ_ExeCmd(_QZC.DOCUMENTEND)  -- the last line's number counts the lines
local _, lastLine = QZ_GetCursorPos()
local width = #string.format("%d", lastLine + 1)
for line = 0, lastLine do
  local text = QZ_GetEditLine(line)
  -- A line read 16383 bytes long may be longer in the editor: leave it whole.
  if #text < 16383 then QZ_SetEditLine(string.format("%" .. width .. "d: %s", line + 1, text), line) end
end
