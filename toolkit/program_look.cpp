#include "program_look.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

void declineDesktopLook() { QApplication::setDesktopSettingsAware(false); }

void applyProgramLook(QApplication& application) {
  // Fusion draws the same on every desktop, so the controls keep the sizes they were laid out at.
  QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
  application.setStyle(fusion);

  // Fusion's own light palette, in place of whatever the desktop's theme gave. A theme also hands
  // some kinds of control palettes of their own, which outrank the application's; ours replaces
  // each of those the windows show.
  const QPalette palette = fusion->standardPalette();
  application.setPalette(palette);
  for (const char* kind : {"QAbstractButton", "QCheckBox", "QRadioButton", "QLabel", "QLineEdit",
                           "QAbstractItemView"}) {
    application.setPalette(palette, kind);
  }

  // Liberation Sans has the metrics of the sans-serif fonts the layout was drawn with. At 11 pixels
  // its lines are 12 high, so the two- and three-line captions fit their boxes down to the last
  // descender; set 6 % narrower, "Family and  Friends" also fits beside its check mark.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  font.setStretch(94);
  application.setFont(font);
}
