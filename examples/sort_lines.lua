#!qzlua table qz
-- Sorts the document's lines by their bytes; an empty last line stays last. The sorted
-- lines go back in one replacement, so one undo takes the sort back.
local lines = {}
for line, text in qz.lines() do
  -- A line read 16383 bytes long may be longer in the editor: writing it back would cut it.
  if #text >= 16383 then
    QZ_MsgBox("Line " .. line .. " is too long to sort.", "Sort lines")
    return
  end
  lines[#lines + 1] = text
end
if lines[#lines] == "" then table.remove(lines) end
if #lines < 2 then return end
local lastLength = #lines[#lines]
local last = #lines - 1
table.sort(lines)
qz.replace(table.concat(lines, "\r\n"), 0, 0, last, lastLength)
