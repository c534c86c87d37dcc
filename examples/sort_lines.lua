#!qzlua table
-- Sorts the document's lines by their bytes; an empty last line stays last.
QZ_ExeCmd(_QZC.DOCUMENTEND)  -- the last line's number counts the lines
local _, lastLine = QZ_GetCursorPos()
if QZ_GetEditLine(lastLine) == "" then lastLine = lastLine - 1 end
local lines = {}
for line = 0, lastLine do
  lines[line + 1] = QZ_GetEditLine(line)
  -- A line read 16383 bytes long may be longer in the editor: writing it back would cut it.
  if #lines[line + 1] >= 16383 then
    QZ_MsgBox("Line " .. line .. " is too long to sort.", "Sort lines")
    return
  end
end
table.sort(lines)
for line = 0, lastLine do
  if QZ_GetEditLine(line) ~= lines[line + 1] then QZ_SetEditLine(lines[line + 1], line) end
end
