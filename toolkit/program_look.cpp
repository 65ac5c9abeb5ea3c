#include "program_look.h"

#include "program_font.h"
#include "program_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QToolTip>

void declineDesktopLook() {
  QApplication::setDesktopSettingsAware(false);
  prepareFontRendering();
}

QPalette programPalette() {
  // Fusion's light palette, as Qt paints it where the desktop offers none: the colours the windows
  // were laid out in. Written out, since the style's own standard palette follows the desktop.
  struct RoleColours {
    QPalette::ColorRole role;
    QRgb enabled;  // active and inactive alike
    QRgb disabled;
  };
  constexpr RoleColours colours[] = {
      {QPalette::WindowText, 0xff000000, 0xffbebebe},
      {QPalette::Button, 0xffefefef, 0xffefefef},
      {QPalette::Light, 0xffffffff, 0xffffffff},
      {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
      {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
      {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
      {QPalette::Text, 0xff000000, 0xffbebebe},
      {QPalette::BrightText, 0xffffffff, 0xffffffff},
      {QPalette::ButtonText, 0xff000000, 0xffbebebe},
      {QPalette::Base, 0xffffffff, 0xffefefef},
      {QPalette::Window, 0xffefefef, 0xffefefef},
      {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
      {QPalette::Highlight, 0xff308cc6, 0xff919191},
      {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
      {QPalette::Link, 0xff0000ff, 0xff0000ff},
      {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
      {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
      {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
      {QPalette::ToolTipText, 0xff000000, 0xff000000},
      {QPalette::PlaceholderText, 0x80000000, 0x80000000},
  };
  QPalette palette;
  for (const RoleColours& c : colours) {
    palette.setColor(QPalette::Active, c.role, QColor::fromRgba(c.enabled));
    palette.setColor(QPalette::Inactive, c.role, QColor::fromRgba(c.enabled));
    palette.setColor(QPalette::Disabled, c.role, QColor::fromRgba(c.disabled));
  }
  return palette;
}

void applyProgramLook(QApplication& application) {
  // Fusion draws the same on every desktop, so the controls keep the sizes they were laid out at.
  application.setStyle(new ProgramStyle);

  // Setting the application's palette also drops any palette a desktop theme handed a kind of
  // control, as Qt documents (the same in Qt 6.4 and 6.8), so no kind keeps one of its own. The
  // tool tips, which say why an input is marked, take theirs apart.
  const QPalette palette = programPalette();
  application.setPalette(palette);
  QToolTip::setPalette(palette);

  // Liberation Sans has the metrics of the sans-serif fonts the layout was drawn with. At 11 pixels
  // its lines are 12 high, so the two- and three-line captions fit their boxes down to the last
  // descender; set 6 % narrower, "Family and  Friends" also fits beside its check mark.
  loadProgramFont();
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  font.setStretch(94);
  font.setHintingPreference(programFontHinting());
  application.setFont(font);
  QToolTip::setFont(font);
}

void paintCaptions(QWidget& window, const QWidget& picture) {
  QPalette orangeOnBlack;
  orangeOnBlack.setColor(QPalette::WindowText, QColor(255, 128, 0));
  // Labels fill their ground in Window, option buttons and check boxes in Button.
  orangeOnBlack.setColor(QPalette::Window, Qt::black);
  orangeOnBlack.setColor(QPalette::Button, Qt::black);
  for (QWidget* control : window.findChildren<QWidget*>()) {
    if (control == &picture) continue;
    if (!qobject_cast<QLabel*>(control) && !qobject_cast<QRadioButton*>(control) &&
        !qobject_cast<QCheckBox*>(control))
      continue;
    control->setPalette(orangeOnBlack);
    control->setAutoFillBackground(true);
  }
}
