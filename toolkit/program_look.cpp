#include "program_look.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

void applyProgramLook(QApplication& application) {
  // Fusion draws the same on every desktop, so the controls keep the sizes they were laid out at.
  application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  // Liberation Sans has the metrics of the sans-serif fonts the layout was drawn with. At 11 pixels
  // its lines are 12 high, so the two- and three-line captions fit their boxes down to the last
  // descender; set 6 % narrower, "Family and  Friends" also fits beside its check mark.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  font.setStretch(94);
  application.setFont(font);
}
