#!qzlua base string package os
local formats = {"%Y-%m-%d", "!%c", "*t", "!*t", "%Q", "%", "%Ec", "x%%y"}
for _, format in ipairs(formats) do
  local ok, text = pcall(os.date, format, 86400 * 400)
  QZ_SetEditLine(tostring(ok) .. " " .. tostring(text), 1)
end
print(pcall(os.time, {year = 2000, month = 13, day = 40}))
print(pcall(require, "missing.module"), pcall(require, "..\\up"))
