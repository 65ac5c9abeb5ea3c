#include <QApplication>

#include "accessibility.h"
#include "app_shell.h"
#include "no_display_guard.h"
#include "program_look.h"

int main() {
  // The program takes nothing from its command line, so Qt is not given it either.
  int argumentCount = 1;
  char programName[] = "internet-cost";
  char* arguments[] = {programName, nullptr};
  declineDesktopLook();
  NoDisplayGuard noDisplayGuard;
  QApplication application(argumentCount, arguments);
  noDisplayGuard.displayOpened();
  // Wayland compositors know the program by this name, its desktop file's, not by the
  // executable's: it gives the windows the menu entry's name and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.internetcost.internetcost"));
  applyProgramLook(application);
  ScreenReaderSupport screenReaders(application);
  // The shell decides when the program ends: a hidden window is still a loaded one.
  application.setQuitOnLastWindowClosed(false);

  AppShell shell;
  QObject::connect(&shell, &AppShell::ended, &application, [] { QCoreApplication::exit(0); });
  shell.start();
  const int status = application.exec();

  // Windows unloaded by the last handler are waiting for the loop that has just stopped.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return status;
}
