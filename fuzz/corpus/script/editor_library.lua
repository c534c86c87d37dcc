#!qzlua base qz
local l1, c1, l2, c2 = qz.selection()
print(qz.linecount(), qz.line(0), qz.text(), qz.selected(), qz.text(l1 or 0, -5, 99, 2^31))
for n, text in qz.lines(-1, 1e10) do qz.replace(text .. "\r\n", n, 0, n, 16384) end
qz.select(0, 0, 2, 3) qz.setcaret(1, 1e9)
print(qz.replaceselection("a\r\nb"), qz.insert(""), qz.send(_QZM.GETLINELENGTH, -1, 0))
print(pcall(qz.send, _QZM.GETLINE, 0, 12345), pcall(qz.replace, 1, "x"))
print(pcall(qz.undoable, function(...) qz.insert("x") error({...}) end, 1, 2))
print(qz.undoable(qz.undoable, qz.text))
