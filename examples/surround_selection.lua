#!qzlua qz
-- Puts a text that you type before and after the selection, as one undo step: an opening
-- bracket gets its partner after the selection, any other text itself. The surrounded text
-- stays selected, the new texts with it.
local partner = {["("] = ")", ["["] = "]", ["{"] = "}", ["<"] = ">"}
local l1, c1, l2, c2 = qz.selection()
if not l1 then return end  -- no document
local before = qz.input("Put before and after the selection:", '"', "Surround selection")
if not before or before == "" then return end
local after = partner[before] or before
if l2 < l1 or (l2 == l1 and c2 < c1) then l1, c1, l2, c2 = l2, c2, l1, c1 end
qz.undoable(function()
  qz.replace(after, l2, c2, l2, c2)  -- the end first, so that the start stays where it is
  qz.replace(before, l1, c1, l1, c1)
end)
if l1 == l2 then c2 = c2 + #before end
qz.select(l1, c1, l2, c2 + #after)
