#!qzlua base string table package debug os
local function f(a) local b = a return debug.getinfo(1, "nSlufL"), debug.getlocal(1, 1) end
print(f(1).currentline, debug.traceback("t", 1), debug.getupvalue(f, 1), debug.getinfo(2, "f"))
package.preload.m = function(...) return ... end
table.insert(package.loaders, function(name) return "\n\tnone: " .. name end)
print(require "m", pcall(require, "none"), pcall(module, "x"), package.path)
coroutine.wrap(function() pcall(os.exit, 2) end)()
