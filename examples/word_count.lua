#!qzlua all
-- Counts the lines, words and characters of the selection, or of the whole document when
-- nothing is selected, and shows them with the words used most, in a window that can be
-- scrolled and copied from.
local text = qz.selected()
local what = "the selection"
if text == "" then
  text, what = qz.text(), "the document"
end
local lines = 1
for _ in text:gmatch("\r?\n") do lines = lines + 1 end
local words, uses = 0, {}
for word in text:gmatch("[%w_']+") do
  words = words + 1
  local key = word:lower()
  uses[key] = (uses[key] or 0) + 1
end
local characters = #text:gsub("\r?\n", "")

local ranked = {}
for word, n in pairs(uses) do ranked[#ranked + 1] = {word = word, n = n} end
table.sort(ranked, function(a, b) return a.n > b.n or (a.n == b.n and a.word < b.word) end)

local report = {
  string.format("Counts of %s", what),
  "",
  string.format("  %-12s %8d", "lines", lines),
  string.format("  %-12s %8d", "words", words),
  string.format("  %-12s %8d", "characters", characters),
  "",
  "Words used most",
  "",
}
for i = 1, math.min(20, #ranked) do
  report[#report + 1] = string.format("  %3d. %-24s %6d", i, ranked[i].word, ranked[i].n)
end
qz.show(table.concat(report, "\n"), "Word count")
