/*
 * Drives the program's two real windows through synthetic clicks and keys, and prints one table
 * row for each pairing of a box with a long text. Every step runs in turn on the one GUI thread,
 * and medianMs times each action until it returns. The boxes share the state of the windows, so
 * the order counts: all are first given short usable numbers, each is timed with its short text
 * before the long ones, and it gets the short text back before the next box has its turn.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

#include "app_shell.h"
#include "program_look.h"

// How long the program takes to answer when a box holds a mebibyte of text: from the key (Enter
// in the minutes box) or the click ("Calculate") to the result written, against the same action
// with a short text in the same box, measured in the same run. The windows' paint of such a box
// is timed apart, since QLineEdit lays out the whole line.

namespace {

// Counted in QChars, 1,048,576 of them, so a text of this length takes 2 MiB as UTF-16.
constexpr int mebibyte = 1 << 20;
constexpr int runs = 9;
constexpr int paintRuns = 3;
// Decides only between "yes" and "NO" in the table, not the exit status. The column's heading
// spells out the 50 itself and has to change with it.
constexpr double targetMs = 50;

// Cycles through 1 to 9 without a zero: index 8 gives 9 and index 9 gives 1 again. The string
// starts uninitialized, so the loop has to write every position.
QString digits(int length) {
  QString text(length, Qt::Uninitialized);
  for (int i = 0; i < length; ++i) text[i] = QChar(u'1' + i % 9);
  return text;
}

// The action is repeated with nothing reset in between, so it must leave things fit for its next
// call. Nine runs give the sorted element 4, three give element 1; times must be at least 1, or
// there is no element to return.
double medianMs(int times, const std::function<void()>& action) {
  std::vector<double> ms;
  for (int i = 0; i < times; ++i) {
    QElapsedTimer clock;
    clock.start();
    action();
    ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// Null for a combo box that isn't editable and for other kinds of widget; paste uses the result
// directly, so it needs a control with a line edit.
QLineEdit* lineEditOf(QWidget* control) {
  if (auto* box = qobject_cast<QComboBox*>(control)) return box->lineEdit();
  return qobject_cast<QLineEdit*>(control);
}

// insert() replaces the selection, so selecting everything first leaves the new text alone in the
// box, as far as the box's length limit and validator admit it.
void paste(QWidget* control, const QString& text) {
  QLineEdit* edit = lineEditOf(control);
  edit->selectAll();
  edit->insert(text);
}

}  // namespace

int main(int argc, char* argv[]) {
  // The platform is chosen while QApplication is constructed, so this must come first; a value
  // already in the environment wins.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  applyProgramLook(application);
  application.setQuitOnLastWindowClosed(false);

  AppShell shell;
  shell.start();
  CostWindow& cost = *shell.costWindow();
  const auto costControl = [&](const char* name) { return cost.findChild<QWidget*>(name); };
  qobject_cast<QAbstractButton*>(costControl("Command2"))->click();
  DownloadWindow& download = *shell.downloadWindow();
  const auto downloadControl = [&](const char* name) { return download.findChild<QWidget*>(name); };
  if (!QTest::qWaitForWindowExposed(&cost) || !QTest::qWaitForWindowExposed(&download)) {
    std::fprintf(stderr, "the windows were never exposed, so nothing can be painted\n");
    return 1;
  }
  // Enter in a mebibyte-long minutes box costs QLineEdit something of its own; a bare one, with
  // no handler, shows how much.
  QLineEdit bare;
  // The default limit of 32767 characters would cut the text to about a 32nd of its length.
  bare.setMaxLength(std::numeric_limits<int>::max());

  struct Box {
    const char* name;
    const char* shortText;
    // Null also marks a box of the download window; the loop tells the two windows apart by this
    // alone.
    const char* band;  // option button clicked first, in the cost window
  };
  const Box boxes[] = {{"mins", "30", "option1"},
                       {"permin", "0.02", "custom"},
                       {"xcon", "0.10", "custom"},
                       {"Text1", "1", nullptr},
                       {"Text2", "3", nullptr}};
  struct Kind {
    const char* name;
    QString text;
  };
  // Each text is exactly one mebibyte long; the last is 2 + 1,048,573 + 1 characters.
  const Kind kinds[] = {
      {"digits", digits(mebibyte)},
      {"digits, then letters", digits(mebibyte / 2) + QString(mebibyte / 2, u'x')},
      {"blanks", QString(mebibyte, u' ')},
      {"a point, zeros, then 1", "0." + QString(mebibyte - 3, u'0') + u'1'},
  };

  paste(costControl("mins"), "30");
  paste(costControl("permin"), "0.02");
  paste(costControl("xcon"), "0.10");
  paste(downloadControl("Text1"), "1");
  paste(downloadControl("Text2"), "3");

  std::printf(
      "1 MiB pasted into a box, then Enter in mins or a click on Calculate; median of %d "
      "runs (paint: %d)\n\n",
      runs, paintRuns);
  std::printf("%-30s %10s %10s %7s %6s %10s  %12s %10s %10s\n", "box: text", "to answer",
              "short text", "ratio", "<50ms", "bare box", "window paint", "short text", "paste");
  for (const Box& box : boxes) {
    const bool inDownload = box.band == nullptr;
    QWidget& window = inDownload ? static_cast<QWidget&>(download) : static_cast<QWidget&>(cost);
    QWidget* input = inDownload ? downloadControl(box.name) : costControl(box.name);
    if (box.band) QTest::mouseClick(costControl(box.band), Qt::LeftButton);
    // The key's press carries the cost step; the click's release carries "Calculate".
    const std::function<void()> answer = [&] {
      if (inDownload)
        QTest::mouseClick(downloadControl("Command1"), Qt::LeftButton);
      else
        QTest::keyClick(costControl("mins"), Qt::Key_Return);
    };

    paste(input, box.shortText);
    const double shortMs = medianMs(runs, answer);
    const double shortPaintMs = medianMs(paintRuns, [&] { window.repaint(); });
    for (const Kind& kind : kinds) {
      const double pasteMs = medianMs(1, [&] { paste(input, kind.text); });
      const double longMs = medianMs(runs, answer);
      const double paintMs = medianMs(paintRuns, [&] { window.repaint(); });
      QString bareMs = QStringLiteral("-");
      if (input == costControl("mins")) {
        bare.setText(kind.text);
        bareMs = QString::asprintf("%.3f ms",
                                   medianMs(runs, [&] { QTest::keyClick(&bare, Qt::Key_Return); }));
      }
      const QString label = QStringLiteral("%1: %2").arg(box.name, kind.name);
      std::printf("%-30s %7.3f ms %7.3f ms %6.0fx %6s %10s  %9.1f ms %7.1f ms %7.1f ms\n",
                  qPrintable(label), longMs, shortMs, longMs / shortMs,
                  longMs < targetMs ? "yes" : "NO", qPrintable(bareMs), paintMs, shortPaintMs,
                  pasteMs);
    }
    // Later boxes are answered with this one still filled in, so a long text left here would be
    // counted in their times.
    paste(input, box.shortText);
  }
  std::printf(
      "\nto answer: from sending the key (Enter in mins) or the click (Calculate) to its return, "
      "the result written or the failure shown; no paint.\n"
      "bare box: the same Enter in a QLineEdit of no window holding the same text, the toolkit's "
      "share of the first column.\n"
      "window paint: a synchronous repaint of the window holding the box.\n"
      "paste: QLineEdit::insert() of the text over a short one, once.\n");
  return 0;
}
