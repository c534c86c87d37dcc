-- Puts the caret line on the clipboard, without its line break.
QZ_SetClipboard(QZ_GetEditLine())
