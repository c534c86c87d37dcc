#!qzlua string
-- Removes the blanks and tabs at the ends of the document's lines.
local _, caretLine = QZ_GetCursorPos()
QZ_ExeCmd(_QZC.DOCUMENTEND)  -- the last line's number counts the lines
local _, lastLine = QZ_GetCursorPos()
for line = 0, lastLine do
  local text = QZ_GetEditLine(line)
  local trimmed = text:gsub("[ \t]+$", "")
  -- A line read 16383 bytes long may be longer in the editor: leave it whole.
  if trimmed ~= text and #text < 16383 then QZ_SetEditLine(trimmed, line) end
end
QZ_ExeCmd(_QZC.DOCUMENTSTART)  -- back to the line the caret was on
for _ = 1, caretLine do QZ_ExeCmd(_QZC.LINEDOWN) end
