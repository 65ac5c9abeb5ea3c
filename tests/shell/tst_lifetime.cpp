#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <memory>

#include "app_shell.h"
#include "cost_window.h"
#include "download_window.h"
#include "program_look.h"

// Replays what a person does with the two windows' lifetime controls and checks which windows
// are loaded and shown, whether a window kept what was typed into it, and whether the program
// has ended.
class LifetimeTest : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();
  void startUpShowsOnlyTheCostWindow();
  void windowsLiveAndEndAsAPersonExpects_data();
  void windowsLiveAndEndAsAPersonExpects();

private:
  void perform(const QString& action);
  QString downloadState() const;
  static QList<DownloadWindow*> liveDownloadWindows();

  std::unique_ptr<AppShell> shell_;
  std::unique_ptr<QSignalSpy> endedSpy_;
};

void LifetimeTest::init() {
  shell_ = std::make_unique<AppShell>();
  endedSpy_ = std::make_unique<QSignalSpy>(shell_.get(), &AppShell::ended);
  shell_->start();
}

void LifetimeTest::cleanup() {
  endedSpy_.reset();
  shell_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void LifetimeTest::startUpShowsOnlyTheCostWindow() {
  QVERIFY(shell_->costWindow());
  QVERIFY(shell_->costWindow()->isVisible());
  QVERIFY(!shell_->downloadWindow());
  QVERIFY(liveDownloadWindows().isEmpty());

  // The program icon comes once the cost window has painted, and the download window has it too.
  QVERIFY(QTest::qWaitForWindowExposed(shell_->costWindow()));
  QTRY_VERIFY(!shell_->costWindow()->windowIcon().isNull());
  perform("howLong");
  QVERIFY(!shell_->downloadWindow()->windowIcon().isNull());
}

void LifetimeTest::windowsLiveAndEndAsAPersonExpects_data() {
  // Actions: howLong ("How Long?!"), exit ("Exit" of the download window), EXIT (of the cost
  // window), closeCost and closeDownload (from the title bar), type (marks the download window's
  // boxes and bars so that a kept window can be told from a new one), settle (lets deferred
  // deletes run).
  QTest::addColumn<QStringList>("actions");
  QTest::addColumn<bool>("costLoaded");
  QTest::addColumn<QString>("download");  // "not loaded", "shown" or "hidden"
  QTest::addColumn<QString>("sizeText");  // Text1 of the download window, when loaded
  QTest::addColumn<bool>("ended");

  using L = QStringList;
  QTest::newRow("How Long opens a fresh download window") << L{"howLong"} << true << "shown"
                                                          << "0" << false;
  QTest::newRow("How Long again keeps the one window as it is")
      << L{"howLong", "type", "howLong", "howLong"} << true << "shown"
      << "7" << false;
  QTest::newRow("Exit hides and keeps contents") << L{"howLong", "type", "exit"} << true << "hidden"
                                                 << "7" << false;
  QTest::newRow("How Long after Exit shows the same window")
      << L{"howLong", "type", "exit", "settle", "howLong"} << true << "shown"
      << "7" << false;
  QTest::newRow("title-bar close discards contents")
      << L{"howLong", "type", "closeDownload", "settle", "howLong"} << true << "shown"
      << "0" << false;
  QTest::newRow("closed and reopened in one handler is a new window")
      << L{"howLong", "type", "closeDownload", "howLong"} << true << "shown"
      << "0" << false;
  QTest::newRow("closing the download window leaves the program running")
      << L{"howLong", "closeDownload"} << true << "not loaded"
      << "" << false;
  QTest::newRow("EXIT ends the program") << L{"EXIT"} << false << "not loaded"
                                         << "" << true;
  QTest::newRow("EXIT with the download window shown")
      << L{"howLong", "EXIT"} << false << "not loaded"
      << "" << true;
  QTest::newRow("EXIT with the download window hidden")
      << L{"howLong", "exit", "EXIT"} << false << "not loaded"
      << "" << true;
  QTest::newRow("closing the only window ends the program")
      << L{"closeCost"} << false << "not loaded"
      << "" << true;
  QTest::newRow("closing the cost window leaves a shown download window working")
      << L{"howLong", "type", "closeCost"} << false << "shown"
      << "7" << false;
  QTest::newRow("then closing the download window ends the program")
      << L{"howLong", "closeCost", "closeDownload"} << false << "not loaded"
      << "" << true;
  // Nothing could show a window again in these two, so the program does not linger unseen.
  QTest::newRow("closing the cost window while the download window is hidden ends it")
      << L{"howLong", "exit", "closeCost"} << false << "not loaded"
      << "" << true;
  QTest::newRow("hiding the download window after the cost window closed ends it")
      << L{"howLong", "closeCost", "exit"} << false << "not loaded"
      << "" << true;
}

void LifetimeTest::windowsLiveAndEndAsAPersonExpects() {
  QFETCH(QStringList, actions);
  QFETCH(bool, costLoaded);
  QFETCH(QString, download);
  QFETCH(QString, sizeText);
  QFETCH(bool, ended);

  for (const QString& action : actions) perform(action);

  QCOMPARE(shell_->costWindow() != nullptr, costLoaded);
  QCOMPARE(downloadState(), download);
  QCOMPARE(shell_->hasEnded(), ended);
  QCOMPARE(endedSpy_->count(), ended ? 1 : 0);
  if (DownloadWindow* window = shell_->downloadWindow()) {
    QCOMPARE(window->findChild<QLineEdit*>("Text1")->text(), sizeText);
    const bool kept = sizeText == "7";
    QCOMPARE(window->findChild<QScrollBar*>("HScroll1")->value(), kept ? 3 : 0);
  }

  // Never two download windows, and no unloaded window outlives its deferred delete.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QList<DownloadWindow*> live = liveDownloadWindows();
  QCOMPARE(live.size(), download == "not loaded" ? 0 : 1);
  if (!live.isEmpty()) QCOMPARE(live.front(), shell_->downloadWindow());
  if (ended) QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void LifetimeTest::perform(const QString& action) {
  CostWindow* cost = shell_->costWindow();
  DownloadWindow* download = shell_->downloadWindow();
  if (action == "howLong") {
    QVERIFY(cost);
    cost->findChild<QAbstractButton*>("Command2")->click();
  } else if (action == "EXIT") {
    QVERIFY(cost);
    cost->findChild<QAbstractButton*>("exit")->click();
  } else if (action == "exit") {
    QVERIFY(download);
    download->findChild<QAbstractButton*>("Command2")->click();
  } else if (action == "closeCost") {
    QVERIFY(cost);
    cost->close();
  } else if (action == "closeDownload") {
    QVERIFY(download);
    download->close();
  } else if (action == "type") {
    QVERIFY(download);
    download->findChild<QLineEdit*>("Text1")->setText("7");
    download->findChild<QScrollBar*>("HScroll1")->setValue(3);
  } else if (action == "settle") {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  } else {
    QFAIL(qPrintable("unknown action " + action));
  }
}

QString LifetimeTest::downloadState() const {
  const DownloadWindow* window = shell_->downloadWindow();
  if (!window) return "not loaded";
  return window->isVisible() ? "shown" : "hidden";
}

QList<DownloadWindow*> LifetimeTest::liveDownloadWindows() {
  QList<DownloadWindow*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<DownloadWindow*>(widget)) windows.append(window);
  }
  return windows;
}

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  applyProgramLook(application);
  application.setQuitOnLastWindowClosed(false);
  LifetimeTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_lifetime.moc"
