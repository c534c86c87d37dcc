#!qzlua qz
-- Puts double quotes around the selection, or two at the caret, without the clipboard.
-- The quoted text stays selected; one undo takes both quotes away.
local l1, c1, l2, c2 = qz.selection()
if not l1 then return end  -- no document
if l2 < l1 or (l2 == l1 and c2 < c1) then l1, c1, l2, c2 = l2, c2, l1, c1 end
qz.undoable(function()
  qz.replace('"', l2, c2, l2, c2)  -- the end first, so that the start stays where it is
  qz.replace('"', l1, c1, l1, c1)
end)
if l1 == l2 then c2 = c2 + 1 end
qz.select(l1, c1, l2, c2 + 1)
