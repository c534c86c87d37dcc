#!qzlua qz
-- Swaps the caret line with the line below it, with the editor's own LINETRANSPOSE, which
-- swaps a line with the one above it. The caret stays on its text; one undo swaps back.
local line, column = qz.selection()
if not line or line + 1 >= qz.linecount() then return end  -- no document, or the last line
qz.setcaret(line + 1, 0)
QZ_ExeCmd(_QZC.LINETRANSPOSE)
qz.setcaret(line + 1, column)
