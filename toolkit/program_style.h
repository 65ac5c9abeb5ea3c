#pragma once

// The style every window is drawn in: Fusion, with two changes.
// - A focus mark that can be seen on every control: Fusion marks a focused scroll bar not at all,
//   and its thin blue and dark-blue focus frames all but vanish on the windows' light grey
//   buttons and black caption boxes.
// - Scroll bars answer to the left button only. Fusion lets the middle button warp the thumb to
//   the pointer and drag it from there, which would write the bar's box though the thumb was
//   never taken.

#include <QProxyStyle>

class ProgramStyle : public QProxyStyle {
public:
  ProgramStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};
