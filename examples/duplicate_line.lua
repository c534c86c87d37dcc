#!qzlua qz
-- Repeats the caret line below itself; the caret stays where it was.
local line, column = qz.selection()
if not line then return end  -- no document
local text = qz.line(line)
-- A line read 16383 bytes long may be longer in the editor: its copy would be cut.
if #text >= 16383 then
  QZ_MsgBox("The line is too long to duplicate.", "Duplicate line")
  return
end
qz.replace("\r\n" .. text, line, #text, line, #text)
qz.setcaret(line, column)
