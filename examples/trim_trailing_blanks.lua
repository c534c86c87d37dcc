#!qzlua string qz
-- Removes the blanks and tabs at the ends of the document's lines, as one undo step, and
-- puts the caret back where it was.
local caretLine, caretColumn = qz.selection()
if not caretLine then return end  -- no document
qz.undoable(function()
  for line, text in qz.lines() do
    local trimmed = text:gsub("[ \t]+$", "")
    -- A line read 16383 bytes long may be longer in the editor: leave it whole.
    if trimmed ~= text and #text < 16383 then qz.replace(trimmed, line, 0, line, #text) end
  end
end)
qz.setcaret(caretLine, caretColumn)
