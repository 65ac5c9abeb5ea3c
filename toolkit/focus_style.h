#pragma once

// Fusion, with a focus mark that can be seen on every control: Fusion marks a focused scroll bar
// not at all, and its thin blue and dark-blue focus frames all but vanish on the windows' light
// grey buttons and black caption boxes.

#include <QProxyStyle>

class FocusStyle : public QProxyStyle {
public:
  FocusStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override;
};
