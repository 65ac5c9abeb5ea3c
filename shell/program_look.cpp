#include "program_look.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

void applyProgramLook(QApplication& application) {
  // Fusion draws the same on every desktop, so the controls keep the sizes they were laid out at.
  application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  // Liberation Sans has the metrics of the sans-serif fonts the layout was drawn with; at 11 pixels
  // the long captions wrap onto the lines their boxes leave room for.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  application.setFont(font);
}
