#pragma once

// The download window. A drag of a scroll bar's thumb writes that bar's position, as a size or a
// speed, into the text box beside it; "Calculate" reads the two text boxes, never the bars, and
// writes the download time. The controls hold all the window's state.

#include <QWidget>
#include <memory>

namespace Ui {
class Form1;
}
class Announcer;

class DownloadWindow : public QWidget {
  Q_OBJECT

public:
  explicit DownloadWindow(QWidget* parent = nullptr);
  ~DownloadWindow() override;

private:
  void HScroll1Scroll(int position);
  void HScroll2Scroll(int position);
  void Command1Click();

  // Held by pointer so that the generated form stays private to this library.
  const std::unique_ptr<Ui::Form1> ui;
  // Tells a screen reader each time and failure; a child of the window, like its controls.
  Announcer* const announcer;
};
