/*
 * Each data row brings a new shell to a different mix of shown, hidden and closed windows by way
 * of the windows' own buttons and close(), then destroys it and looks for survivors among the
 * top-level widgets.
 */
#include <QAbstractButton>
#include <QtTest>
#include <memory>

#include "app_shell.h"
#include "program_look.h"

// Should the event loop ever stop with windows loaded, the shell goes with them: no window may
// outlive it, and none of its handlers may look at a window that is half destroyed.
class ShellTeardownTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void shellGoesWithItsWindowsLoaded_data();
  void shellGoesWithItsWindowsLoaded();
};

void ShellTeardownTest::initTestCase() {
  applyProgramLook(*qApp);
  qApp->setQuitOnLastWindowClosed(false);
}

void ShellTeardownTest::shellGoesWithItsWindowsLoaded_data() {
  QTest::addColumn<bool>("openDownloadWindow");
  QTest::addColumn<bool>("hideDownloadWindow");
  QTest::addColumn<bool>("closeCostWindow");
  QTest::newRow("the cost window alone") << false << false << false;
  QTest::newRow("both windows shown") << true << false << false;
  QTest::newRow("the download window hidden") << true << true << false;
  // Hiding the download window as well would end the program and fail the hasEnded() check.
  QTest::newRow("the download window alone") << true << false << true;
}

void ShellTeardownTest::shellGoesWithItsWindowsLoaded() {
  QFETCH(bool, openDownloadWindow);
  QFETCH(bool, hideDownloadWindow);
  QFETCH(bool, closeCostWindow);

  auto shell = std::make_unique<AppShell>();
  shell->start();
  // This comes before the cost window is closed, because the button that opens the download window
  // sits on it.
  if (openDownloadWindow) shell->costWindow()->findChild<QAbstractButton*>("Command2")->click();
  if (hideDownloadWindow) shell->downloadWindow()->findChild<QAbstractButton*>("Command2")->click();
  if (closeCostWindow) shell->costWindow()->close();
  // No event loop runs here, so deferred deletes are delivered by hand; a closed cost window is
  // gone before the shell is.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(!shell->hasEnded());

  shell.reset();
  // A window still waiting for its deferred delete would otherwise count as a survivor.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    QVERIFY(!qobject_cast<CostWindow*>(window));
    QVERIFY(!qobject_cast<DownloadWindow*>(window));
  }
}

QTEST_MAIN(ShellTeardownTest)
#include "tst_shell_teardown.moc"
