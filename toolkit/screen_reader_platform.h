#pragma once

// The little that the program tells a screen reader differently on each platform, as Qt hands it
// on to a different bridge: AT-SPI on Linux (screen_reader_at_spi.cpp), UI Automation on Windows
// (screen_reader_ui_automation.cpp). Everything else the windows tell is the same objects on both.

class QComboBox;
class QString;
class QWidget;

// Called by the announcer once it has shown itself anew with `message` as its name, which is what
// Orca speaks: also tells the message the way the platform's screen readers hear it, if that is
// not the notification's being shown.
void tellMessageThroughPlatform(QWidget& announcer, const QString& message);

// Called as an editable combo box is first shown, its accessible name set: names the text box
// inside it where the platform's screen readers would otherwise speak it nameless.
void nameTextOfEditableBox(QComboBox& box);
