#include "focus_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

const QColor black(0, 0, 0);

// A solid ring one pixel wide just inside `area`; with `roundCorners`, its corner pixels are left
// out, as the rounded outline it lies against leaves them.
void drawRing(QPainter& painter, const QRect& area, const QColor& colour,
              bool roundCorners = false) {
  const int corner = roundCorners ? 1 : 0;
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawRect(QRect(area.left() + corner, area.top(), area.width() - 2 * corner, 1));
  painter.drawRect(QRect(area.left() + corner, area.bottom(), area.width() - 2 * corner, 1));
  painter.drawRect(QRect(area.left(), area.top() + 1, 1, area.height() - 2));
  painter.drawRect(QRect(area.right(), area.top() + 1, 1, area.height() - 2));
  painter.restore();
}

// Text boxes, combo boxes, buttons and scroll bars are white or light grey within a grey outline:
// a black ring two pixels wide just inside the outline stands out from the control's face (18:1
// or more) and from the outline (8:1), and never touches the picture the control stands on,
// whose colours vary from pixel to pixel.
void drawLightControlFocus(QPainter& painter, const QRect& area) {
  drawRing(painter, area.adjusted(1, 1, -1, -1), black, true);
  drawRing(painter, area.adjusted(2, 2, -2, -2), black);
}

bool hasFocus(const QStyleOption* option) { return option->state & QStyle::State_HasFocus; }

// Fusion's own focus outline, a tint of blue on the control's edge, gives way to the ring.
template <typename Option>
Option withoutFocus(const Option& option) {
  Option unfocused(option);
  unfocused.state &= ~QStyle::State_HasFocus;
  return unfocused;
}

}  // namespace

FocusStyle::FocusStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  if (element == PE_FrameFocusRect) {
    // Round the caption of an option button or check box, in the caption's own colour: orange
    // on black reads at 8:1.
    QRect area = option->rect;
    if (widget) area &= widget->rect();
    drawRing(*painter, area, option->palette.color(QPalette::WindowText));
    return;
  }
  if (element == PE_PanelLineEdit && hasFocus(option)) {
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
      const QStyleOptionFrame unfocused = withoutFocus(*frame);
      QProxyStyle::drawPrimitive(element, &unfocused, painter, widget);
      drawLightControlFocus(*painter, option->rect);
      return;
    }
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  if (element == CE_PushButtonBevel && hasFocus(option)) {
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
      const QStyleOptionButton unfocused = withoutFocus(*button);
      QProxyStyle::drawControl(element, &unfocused, painter, widget);
      drawLightControlFocus(*painter, option->rect);
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void FocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
  if (control == CC_ComboBox && hasFocus(option)) {
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
      const QStyleOptionComboBox unfocused = withoutFocus(*combo);
      QProxyStyle::drawComplexControl(control, &unfocused, painter, widget);
      drawLightControlFocus(*painter, option->rect);
      return;
    }
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  if (control == CC_ScrollBar && hasFocus(option)) drawLightControlFocus(*painter, option->rect);
}
