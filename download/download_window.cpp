/*
 * Connects the controls of the download form to the rule that computes the time. Dragging a scroll
 * bar fills a text box, and a click on Command1 passes both texts to downloadMinutes, then shows
 * either the time or the failure. Nothing is cached between these steps, so text edited after a
 * drag is what counts.
 */
#include "download_window.h"

#include <cstdint>
#include <string>
#include <variant>

#include "accessibility.h"
#include "download_time.h"
#include "fixed_frame.h"
#include "outcome_display.h"
#include "program_assets.h"
#include "program_look.h"
#include "ui_download_window.h"

namespace {

// The client area, 4965 x 3165 twips at 7110, 4380, in pixels of 15 twips.
constexpr QRect clientArea(474, 292, 331, 211);

}  // namespace

DownloadWindow::DownloadWindow(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::Form1>()), announcer(new Announcer(this)) {
  markAsWindow(*this);
  // Creates the child widgets; every ui-> pointer used below is unset until this has run.
  ui->setupUi(this);
  ui->Image1->setPixmap(backgroundPicture());
  hideFromAccessibility(*ui->Image1);
  paintCaptions(*this, *ui->Image1);
  placeFixedWindow(*this, clientArea);

  // sliderMoved comes only while the thumb is held, so arrows, track and keys write nothing.
  connect(ui->HScroll1, &QScrollBar::sliderMoved, this, &DownloadWindow::HScroll1Scroll);
  connect(ui->HScroll2, &QScrollBar::sliderMoved, this, &DownloadWindow::HScroll2Scroll);

  connect(ui->Command1, &QPushButton::clicked, this, &DownloadWindow::Command1Click);
  // Hiding keeps the window object and the texts in its boxes for the next time it is shown.
  connect(ui->Command2, &QPushButton::clicked, this, &QWidget::hide);
}

DownloadWindow::~DownloadWindow() = default;

void DownloadWindow::HScroll1Scroll(int position) {
  writeResult(*ui->Text1, sizeFromPosition(static_cast<std::int16_t>(position)));
}

void DownloadWindow::HScroll2Scroll(int position) {
  writeResult(*ui->Text2, speedFromPosition(static_cast<std::int16_t>(position)));
}

void DownloadWindow::Command1Click() {
  const DownloadOutcome outcome =
      downloadMinutes(ui->Text1->text().toStdString(), ui->Text2->text().toStdString());
  if (const auto* time = std::get_if<std::string>(&outcome))
    return showResult(*ui->Text3, *time, *announcer);
  // The variant has just two alternatives, so once the text is ruled out this get cannot throw.
  const auto& failure = std::get<DownloadFailure>(outcome);
  // Each box is paired with its own flag: "1.5" and "abc" set only the speed flag, which belongs
  // to Text2.
  showFailure(failure.reason,
              {{*ui->Text1, failure.inputs.size}, {*ui->Text2, failure.inputs.speed}}, *announcer);
}
