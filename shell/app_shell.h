#pragma once

// Decides when each window exists, when it shows, and when the program ends. The windows hold
// every value in their controls; all the shell knows is which of them is loaded. Requests come
// in as the cost window's signals and as the windows' close and hide events.

#include <QList>
#include <QObject>
#include <QPointer>

#include "cost_window.h"
#include "download_window.h"

class AppShell : public QObject {
  Q_OBJECT

public:
  AppShell();
  ~AppShell() override;

  // Loads the cost window and shows it; the download window waits for "How Long?!".
  void start();

  // Null while the window is not loaded.
  CostWindow* costWindow() const { return costWindow_; }
  DownloadWindow* downloadWindow() const { return downloadWindow_; }

  bool hasEnded() const { return ended_; }

signals:
  // The program must stop now: every window is already gone.
  void ended();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QList<QWidget*> loadedWindows() const;
  void showDownloadWindow();
  void exitProgram();
  void unload(QWidget* window);
  void endWhenNothingCanShow();
  void end();

  QPointer<CostWindow> costWindow_;
  QPointer<DownloadWindow> downloadWindow_;
  bool ended_ = false;
};
