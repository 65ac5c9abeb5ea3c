#pragma once

// Both windows by their forms' names, for the tests that hold the two against one design table.

#include <QtTest>
#include <memory>

#include "cost_window.h"
#include "download_window.h"

// A window built afresh by its form's name, shown and on the screen; null if it never shows.
inline std::unique_ptr<QWidget> openWindow(const QString& form) {
  std::unique_ptr<QWidget> window;
  if (form == "cost2") window = std::make_unique<CostWindow>();
  if (form == "Form1") window = std::make_unique<DownloadWindow>();
  if (!window) qFatal("no form %s", qPrintable(form));
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) return {};
  return window;
}
