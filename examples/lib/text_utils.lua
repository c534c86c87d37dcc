-- Helpers for texts, shared by the scripts that `require "text_utils"`. A module has the
-- libraries of the script that requires it: these need `#!qzlua string package`.
local text_utils = {}

-- The text without the blanks and tabs at its ends.
function text_utils.trim(text)
  return (text:gsub("^[ \t]+", ""):gsub("[ \t]+$", ""))
end

-- Each run of blanks and tabs inside the text as one blank.
function text_utils.squeeze(text)
  return (text:gsub("[ \t]+", " "))
end

-- Every word with its first letter in capitals and the rest in small letters.
function text_utils.title_case(text)
  return (text:gsub("(%a)([%a']*)", function(first, rest) return first:upper() .. rest:lower() end))
end

return text_utils
