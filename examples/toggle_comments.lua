#!qzlua string qz
-- Comments out the selected lines (or the caret line) with "// ", or, when every one of
-- them is commented already, takes the comments away. One undo step either way.
local l1, c1, l2, c2 = qz.selection()
if not l1 then return end  -- no document
if l2 < l1 or (l2 == l1 and c2 < c1) then l1, c1, l2, c2 = l2, c2, l1, c1 end
if l2 > l1 and c2 == 0 then l2 = l2 - 1 end  -- a selection that ends at a line's start leaves it out
local commented = true
for _, text in qz.lines(l1, l2) do
  if not text:find("^%s*//") then commented = false end
end
qz.undoable(function()
  for line, text in qz.lines(l1, l2) do
    if commented then
      local from, to = text:find("// ?")
      qz.replace("", line, from - 1, line, to)
    else
      qz.replace("// ", line, 0, line, 0)
    end
  end
end)
qz.select(l1, 0, l2, #qz.line(l2))
