#include "program_style.h"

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

// A focused control of the option's type is drawn by `drawBase` without Fusion's own focus
// outline, a tint of blue on its edge, and the ring goes over it. False for anything else.
template <typename Option, typename DrawBase>
bool drawnWithRing(const QStyleOption* option, QPainter* painter, DrawBase drawBase) {
  const auto* typed = qstyleoption_cast<const Option*>(option);
  if (!typed || !hasFocus(option)) return false;
  Option unfocused(*typed);
  unfocused.state &= ~QStyle::State_HasFocus;
  drawBase(&unfocused);
  drawLightControlFocus(*painter, option->rect);
  return true;
}

}  // namespace

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
  if (element == PE_FrameFocusRect) {
    // Round the caption of an option button or check box, in the caption's own colour: orange
    // on black reads at 8:1.
    QRect area = option->rect;
    if (widget) area &= widget->rect();
    drawRing(*painter, area, option->palette.color(QPalette::WindowText));
    return;
  }
  const auto drawBase = [&](const QStyleOption* drawn) {
    QProxyStyle::drawPrimitive(element, drawn, painter, widget);
  };
  if (element == PE_PanelLineEdit && drawnWithRing<QStyleOptionFrame>(option, painter, drawBase))
    return;
  drawBase(option);
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
  const auto drawBase = [&](const QStyleOption* drawn) {
    QProxyStyle::drawControl(element, drawn, painter, widget);
  };
  if (element == CE_PushButtonBevel && drawnWithRing<QStyleOptionButton>(option, painter, drawBase))
    return;
  drawBase(option);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
  const auto drawBase = [&](const QStyleOption* drawn) {
    QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(drawn),
                                    painter, widget);
  };
  if (control == CC_ComboBox && drawnWithRing<QStyleOptionComboBox>(option, painter, drawBase))
    return;
  drawBase(option);
  if (control == CC_ScrollBar && hasFocus(option)) drawLightControlFocus(*painter, option->rect);
}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
  if (hint == SH_ScrollBar_MiddleClickAbsolutePosition) return false;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}
