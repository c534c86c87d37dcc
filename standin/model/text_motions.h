// Where the caret's moves go: places in a TextBuffer's text, found by pure functions of it.
// A word is a run of letters, digits and '_' (and bytes from 128 on), or a run of other
// marks; blanks are spaces and tabs.
#pragma once

#include <string>

#include "standin/model/position.h"
#include "standin/model/text_buffer.h"

namespace qzhost {

struct Range {
  Position start, end;
};

bool IsBlank(char c);
bool IsWordChar(char c);
// Letters are the ASCII ones: the document's other bytes have no case the editor knows.
char AsciiUpper(char c);
char AsciiLower(char c);
bool IsBlankLine(const TextBuffer& b, int line);  // empty, or blanks only
int IndentLength(const std::string& line);        // its leading blanks

// One character on, or back, a line's end counting as one.
Position CharRight(const TextBuffer& b, Position p);
Position CharLeft(const TextBuffer& b, Position p);
// To the start of the next word, or of the word the caret is in; a line's start and end
// are stops of their own.
Position WordRight(const TextBuffer& b, Position p);
Position WordLeft(const TextBuffer& b, Position p);
// To the end of the next word, or of the one before, over blanks and line ends.
Position WordEndRight(const TextBuffer& b, Position p);
Position WordEndLeft(const TextBuffer& b, Position p);
// A sentence ends at '.', '!' or '?' (and closing brackets or quotes) before a blank or a
// line's end, or at the end of a paragraph.
Position SentenceEnd(const TextBuffer& b, Position p);
Position SentenceRight(const TextBuffer& b, Position p);  // the next sentence's start
Position SentenceLeft(const TextBuffer& b, Position p);   // this one's, or the one before's
// Paragraphs are parted by blank lines: to the next blank line below, or above.
Position ParagraphDown(const TextBuffer& b, Position p);
Position ParagraphUp(const TextBuffer& b, Position p);
Position LineStart(const TextBuffer& b, Position p);
Position LineEnd(const TextBuffer& b, Position p);
Position Indentation(const TextBuffer& b, Position p);  // the line's first non-blank
Position SmartHome(const TextBuffer& b, Position p);    // there, or to column 0 from there
Position DocumentStart(const TextBuffer& b, Position p);
Position DocumentEnd(const TextBuffer& b, Position p);

// The word of letters and digits that p is in, starts or ends; false when none.
bool WordAt(const TextBuffer& b, Position p, Range* word);
// That word, or else the first one after p.
bool WordAtOrAfter(const TextBuffer& b, Position p, Range* word);

}  // namespace qzhost
