-- Changes the selected text to upper case with the editor's own command.
QZ_ExeCmd(_QZC.UPPERCASESELECTION)
