#include "screen_reader_platform.h"

// Orca speaks the announcer's notification as it is shown, and the text box of an editable combo
// box by the box's name, its label: nothing more is told.
void tellMessageThroughPlatform(QWidget&, const QString&) {}
void nameTextOfEditableBox(QComboBox&) {}
