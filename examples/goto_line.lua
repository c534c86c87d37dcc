#!qzlua base qz
-- Moves the caret to the start of the line whose number you type, counting from 1.
local line = qz.selection()
if not line then return end  -- no document
local count = qz.linecount()
local answer = qz.input("Go to line (1 to " .. count .. "):", tostring(line + 1), "Go to line")
if not answer then return end  -- Cancel or Escape
local wanted = tonumber(answer)
if not wanted or wanted < 1 or wanted > count or wanted % 1 ~= 0 then
  QZ_MsgBox("There is no line " .. answer .. ": give a whole number from 1 to " .. count .. ".",
            "Go to line")
  return
end
qz.setcaret(wanted - 1, 0)
