#pragma once

// The cost window. Every key typed into the minutes box goes, with the band, the discounts and
// the two custom texts read from the controls at that moment, to callCost; a cost that comes back
// replaces the text of the result box. The controls hold all the window's state.

#include <QWidget>
#include <cstdint>
#include <memory>

namespace Ui {
class cost2;
}
class Announcer;

class CostWindow : public QWidget {
  Q_OBJECT

public:
  explicit CostWindow(QWidget* parent = nullptr);
  ~CostWindow() override;

signals:
  // "How Long?!" and "EXIT": what they open and end is the program's business, not the window's.
  void downloadWindowRequested();
  void exitRequested();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void minsKeyPress(std::int16_t keyCode);

  // Held by pointer so that the generated form stays private to this library.
  const std::unique_ptr<Ui::cost2> ui;
  // Tells a screen reader each result and failure; a child of the window, like its controls.
  Announcer* const announcer;
};
