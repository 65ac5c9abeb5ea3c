// The least a Qt Widgets program pays to show a window of the cost window's size with some text
// in it: the start-up benchmark measures the program against this.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Start-up floor"));
  window.resize(311, 339);
  // Any window with text loads fonts; the floor pays for that as the program does.
  QLabel label(QStringLiteral("Minutes Connected"), &window);
  label.move(120, 16);
  window.show();
  return application.exec();
}
