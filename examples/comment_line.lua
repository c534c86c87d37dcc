-- Comments out the caret line with a C++ line comment.
QZ_SetEditLine("// " .. QZ_GetEditLine())
