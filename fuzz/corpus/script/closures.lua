local function counter()
  local n = 0
  return function() n = n + 1; return n end
end
local c = counter()
repeat until c() > 5
local ok = pcall and pcall(error) or QZ_Type(("x"):rep(3))
QZ_GetEditLine = nil
QZ_GetEditLine()
