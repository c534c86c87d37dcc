#!qzlua base string table math
local f = function(a) return a .. "x" end
local b = string.dump(f)
print(loadstring(b), loadstring("return 1"), load(function() return nil end))
local t = {QZ_GetEditLine(0):byte(1, -1)}
table.sort(t)
QZ_SetEditLine(string.format("%5d %s", #t, table.concat(t, ",")), 1)
print(pcall(error, "x"), math.floor(2.5), coroutine.wrap(function() return 1 end)())
