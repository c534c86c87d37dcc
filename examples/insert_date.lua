#!qzlua string os
-- Puts today's date, as 2024-05-31, at the caret.
local column, line = QZ_GetCursorPos()
local text = QZ_GetEditLine(line)
-- A line read 16383 bytes long may be longer in the editor: leave it whole.
if #text < 16383 then
  QZ_SetEditLine(text:sub(1, column) .. os.date("%Y-%m-%d") .. text:sub(column + 1), line)
end
