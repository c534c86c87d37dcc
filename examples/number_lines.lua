#!qzlua string qz
-- Puts each line's number before it, padded to the width of the largest: "  7: text".
-- One undo step takes all the numbers away again.
local count = qz.linecount()
local width = #string.format("%d", count)
qz.undoable(function()
  for line = 0, count - 1 do
    qz.replace(string.format("%" .. width .. "d: ", line + 1), line, 0, line, 0)
  end
end)
