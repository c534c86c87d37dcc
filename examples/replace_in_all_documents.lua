#!qzlua string table qz
-- Replaces a text by another in every open document, exactly as typed (no pattern), after
-- asking for both and whether to go on. Each document's replacements are one undo step, and
-- the document that was active is active again at the end.
local caption = "Replace in all documents"
local selected = qz.selected()
if selected:find("[\r\n]") then selected = "" end  -- only a selection within one line
local find = qz.input("Replace this text in every open document:", selected, caption)
if not find or find == "" then return end
local with = qz.input("Replace \"" .. find .. "\" with:", "", caption)
if not with then return end
local titles = qz.documents()
if #titles == 0 then return end
local where = #titles == 1 and "this document" or "these " .. #titles .. " documents"
local question = "Replace \"" .. find .. "\" with \"" .. with .. "\" in " .. where .. "?\n\n" ..
                 table.concat(titles, "\n")
if not qz.ask(question, caption) then return end

local pattern = find:gsub("%p", "%%%0")       -- every character as itself
local replacement = with:gsub("%%", "%%%%")
local total, changed = 0, 0
-- The last of the list is the one activated least lately: activating it as often as there
-- are documents visits each once and ends at the one that was active.
for _ = 1, #titles do
  qz.activate(#titles)
  local n = qz.undoable(function()
    local count = 0
    for line, text in qz.lines() do
      if #text < 16383 then  -- a line read that long may be longer in the editor
        local new, k = text:gsub(pattern, replacement)
        if k > 0 then
          qz.replace(new, line, 0, line, #text)
          count = count + k
        end
      end
    end
    return count
  end)
  total = total + n
  if n > 0 then changed = changed + 1 end
end
QZ_MsgBox(total .. " replacements in " .. changed .. " of " .. #titles .. " documents.", caption)
