-- Number every line of the document.
local i = 0
while i < 10 do
  local text = QZ_GetEditLine(i)
  if text == "" then break end
  QZ_SetEditLine(i .. ": " .. text, i)
  i = i + 1
end
