#pragma once

// A text box's interface for a screen reader, standing in for Qt's own (QAccessibleLineEdit),
// which answers every offset with an empty text attribute run. Orca splits the line it speaks or
// brailles by those runs and ends it where the last run ends, one character short: "0.112
// selected" for 0.1125. Seen on Qt 6.4 (Debian 12) and Qt 6.8 (Debian 13); Qt's source answers
// the same up to 6.11. Qt's own also never returns when asked for the word or sentence at the end
// of the text, on both; the stand-in answers there. Removing it is deleting these two files and
// the line in ScreenReaderSupport's factory that makes it.

class QAccessibleInterface;
class QLineEdit;

// Whether the running Qt's line edits answer empty runs, so that the program's interface stands in.
bool qtLineEditsAnswerEmptyRuns();

// The program's interface for a text box: one run over its whole text, all else as Qt's answers.
QAccessibleInterface* makeLineEditAccessible(QLineEdit& box);
