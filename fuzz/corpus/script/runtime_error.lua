#!/usr/bin/env lua
local t = nil
QZ_MsgBox("before", "caption")
return t.field
