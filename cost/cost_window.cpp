#include "cost_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "accessibility.h"
#include "fixed_frame.h"
#include "outcome_display.h"
#include "program_assets.h"
#include "program_look.h"
#include "tariff.h"
#include "ui_cost_window.h"

namespace {

// The client area, 4665 x 5085 twips at 5445, 1650, in pixels of 15 twips.
constexpr QRect clientArea(363, 110, 311, 339);

// The character a key types, as KeyPress hands it on. Enter on either keyboard and Ctrl+M type a
// carriage return, and Ctrl with a letter types its control character, whatever text the
// platform puts in the event; keys that type nothing have no code.
std::optional<std::int16_t> typedCharacterCode(const QKeyEvent& key) {
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return enterKeyCode;
  if ((key.modifiers() & Qt::ControlModifier) && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
    return static_cast<std::int16_t>(key.key() - Qt::Key_A + 1);
  if (key.text().isEmpty()) return std::nullopt;
  return static_cast<std::int16_t>(key.text().front().unicode());
}

}  // namespace

CostWindow::CostWindow(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::cost2>()), announcer(new Announcer(this)) {
  markAsWindow(*this);
  ui->setupUi(this);
  ui->Image2->setPixmap(backgroundPicture());
  hideFromAccessibility(*ui->Image2);
  paintCaptions(*this, *ui->Image2);
  placeFixedWindow(*this, clientArea);

  // The lists are fixed: a typed text is passed on as typed (the boxes have no completer), never
  // added to the list. Each box opens on a hint that is none of its items.
  for (QComboBox* rateBox : {ui->permin, ui->xcon}) {
    rateBox->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    rateBox->setCurrentIndex(-1);
  }
  ui->permin->setEditText(tr("cost per minute"));
  ui->xcon->setEditText(tr("connection cost"));

  ui->mins->installEventFilter(this);
  connect(ui->Command2, &QPushButton::clicked, this, &CostWindow::downloadWindowRequested);
  connect(ui->exit, &QPushButton::clicked, this, &CostWindow::exitRequested);
}

CostWindow::~CostWindow() = default;

bool CostWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->mins && event->type() == QEvent::KeyPress) {
    if (const std::optional<std::int16_t> code =
            typedCharacterCode(*static_cast<QKeyEvent*>(event))) {
      minsKeyPress(*code);
    }
  }
  // The key always goes on to the minutes box as it came.
  return QWidget::eventFilter(watched, event);
}

void CostWindow::minsKeyPress(std::int16_t keyCode) {
  TariffBand band = TariffBand::weekend;
  if (ui->Option2->isChecked()) band = TariffBand::cheapWeekday;
  if (ui->Option3->isChecked()) band = TariffBand::peakWeekday;
  if (ui->custom->isChecked()) band = TariffBand::custom;
  const DiscountFlags discounts{ui->Check1->isChecked(), ui->Check2->isChecked()};

  const CostOutcome outcome =
      callCost(keyCode, ui->mins->text().toStdString(), band, discounts,
               ui->permin->currentText().toStdString(), ui->xcon->currentText().toStdString());

  if (const auto* cost = std::get_if<std::string>(&outcome))
    return showResult(*ui->tcost, *cost, *announcer);
  if (const auto* failure = std::get_if<CostFailure>(&outcome)) {
    showFailure(failure->reason,
                {{*ui->mins, failure->inputs.minutes},
                 {*ui->permin, failure->inputs.perMinute},
                 {*ui->xcon, failure->inputs.connection}},
                *announcer);
  }
}
