#!qzlua qz
-- Puts the active document's title at the caret: the window's title, which the host makes
-- the file's path ("Untitled 3" for a document not saved yet).
local title = qz.title()
if not title then return end  -- no document
qz.insert(title)
