#include "app_shell.h"

#include <QApplication>
#include <QEvent>

#include "program_assets.h"

AppShell::AppShell() = default;

AppShell::~AppShell() {
  // Windows still loaded go with the shell; their last hide and close events, sent while they
  // are half destroyed, must not come through the shell's filter.
  for (QWidget* window : loadedWindows()) {
    window->removeEventFilter(this);
    delete window;
  }
}

QList<QWidget*> AppShell::loadedWindows() const {
  QList<QWidget*> windows;
  if (downloadWindow_) windows << downloadWindow_;
  if (costWindow_) windows << costWindow_;
  return windows;
}

void AppShell::start() {
  costWindow_ = new CostWindow;
  costWindow_->installEventFilter(this);
  connect(costWindow_, &CostWindow::downloadWindowRequested, this, &AppShell::showDownloadWindow);
  connect(costWindow_, &CostWindow::exitRequested, this, &AppShell::exitProgram);
  costWindow_->show();
  // A window manager activates a new window by itself; a bare X server leaves it without focus.
  costWindow_->activateWindow();
}

void AppShell::showDownloadWindow() {
  if (!downloadWindow_) {
    downloadWindow_ = new DownloadWindow;
    downloadWindow_->installEventFilter(this);
  }
  // Mapping a window puts it on top already; one already shown has to be brought there.
  if (downloadWindow_->isVisible()) downloadWindow_->raise();
  downloadWindow_->show();
  downloadWindow_->activateWindow();
}

void AppShell::exitProgram() {
  unload(costWindow_);
  end();
}

bool AppShell::eventFilter(QObject* watched, QEvent* event) {
  QWidget* window = nullptr;
  if (watched == costWindow_) window = costWindow_;
  if (watched == downloadWindow_) window = downloadWindow_;
  if (!window) return false;

  if (event->type() == QEvent::Paint && QApplication::windowIcon().isNull()) {
    // The icon waits until the first window has painted: reading it loads an image plugin,
    // which the first sight of the program should not wait for. Both windows take it from here.
    QMetaObject::invokeMethod(
        this, [] { QApplication::setWindowIcon(programIcon()); }, Qt::QueuedConnection);
  } else if (event->type() == QEvent::Close) {
    // A close from the title bar unloads the window. Neither window refuses a close, so it is
    // forgotten now, not when its deferred delete runs: a "How Long?!" later in the same
    // handler must build a new download window.
    unload(window);
    endWhenNothingCanShow();
  } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
    // The download window's "Exit" hides it; minimising sends only spontaneous hides.
    endWhenNothingCanShow();
  }
  return false;
}

void AppShell::unload(QWidget* window) {
  if (!window) return;
  if (window == costWindow_) costWindow_ = nullptr;
  if (window == downloadWindow_) downloadWindow_ = nullptr;
  window->removeEventFilter(this);
  window->disconnect(this);
  window->hide();
  // The window may be inside one of its own handlers (a click, a close), so it goes when the
  // event loop next turns.
  window->deleteLater();
}

void AppShell::endWhenNothingCanShow() {
  // With the cost window gone nothing can show the download window again, so a hidden one
  // would leave the program running with no window at all.
  if (costWindow_) return;
  if (downloadWindow_ && !downloadWindow_->isHidden()) return;
  end();
}

void AppShell::end() {
  if (ended_) return;
  ended_ = true;
  for (QWidget* window : loadedWindows()) unload(window);
  emit ended();
}
