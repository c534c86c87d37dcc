local names = {}
for k, v in next, _QZC do names[#names + 1] = k end
local t = { 1, 2.5, -2.5, 3.5, 2147483648, -2147483649, 0/0, 1/0, "12", "0x10", {}, true }
for i = 1, #t do QZ_GetEditLine(t[i]); QZ_ExeCmd(t[i], t[i]) end
local s = string
