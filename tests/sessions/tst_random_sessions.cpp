#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QtTest>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "app_shell.h"
#include "program_look.h"
#include "session_model.h"
#include "window_design.h"

// Plays random sessions of a user against the real windows of a fresh program, and after every
// action compares what the windows show with what the model says they should. A session that
// parts from the model is cut down to a shortest sequence that still does, and printed.

namespace {

// At least a thousand sessions in every build, the sanitizers' included.
constexpr int sessionCount = 1000;
constexpr int actionsPerSession = 30;
constexpr std::uint32_t firstSeed = 1;

class Random {
public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // The engine's output is fixed by the standard, the library's distributions are not, so a seed
  // replays the same session with any compiler.
  int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  int between(int low, int high) { return low + below(high - low + 1); }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T>
  const T& oneOf(const QList<T>& list) {
    return list[below(static_cast<int>(list.size()))];
  }

private:
  std::mt19937 engine_;
};

using Kind = UserAction::Kind;
using Window = UserAction::Window;

// Mostly numbers, with what users put around them.
QString typedKeys(Random& random, int shortest) {
  static const QString keys =
      QStringLiteral("0123456789012345678901234567890123456789....--+  ,,aeEx");
  QString text;
  const int length = random.between(shortest, 5);
  for (int i = 0; i < length; ++i) text += keys[random.below(static_cast<int>(keys.size()))];
  return text;
}

// Longer than the 32767 characters QLineEdit keeps unless told otherwise; the program's boxes
// are told otherwise.
QString longText(Random& random, QString* kind) {
  const int length = random.between(33'000, 70'000);
  QString text;
  text.reserve(length + 2);
  switch (random.below(5)) {
    case 0:
      *kind = QStringLiteral("digits");
      for (int i = 0; i < length; ++i) text += QChar(u'1' + i % 9);
      break;
    case 1:
      *kind = QStringLiteral("digits, then letters");
      for (int i = 0; i < length / 2; ++i) text += QChar(u'1' + i % 9);
      for (int i = length / 2; i < length; ++i) text += QChar(u'a' + i % 26);
      break;
    case 2:
      *kind = QStringLiteral("blanks, then 7");
      text = QString(length, u' ') + u'7';
      break;
    case 3:
      *kind = QStringLiteral("a point, zeros, then 1");
      text = u'.' + QString(length, u'0') + u'1';
      break;
    default:
      *kind = QStringLiteral("digits between blanks");
      for (int i = 0; i < length / 2; ++i) text += QChar(u'1' + i % 9) + QStringLiteral(" ");
      break;
  }
  return text;
}

UserAction::Where anyWhere(Random& random) {
  const int roll = random.below(10);
  if (roll < 5) return UserAction::Where::end;
  if (roll < 6) return UserAction::Where::start;
  if (roll < 8) return UserAction::Where::overAll;
  return UserAction::Where::afterClearing;
}

UserAction typing(Random& random, Window window, const QString& control) {
  UserAction action{Kind::type, window, control};
  action.where = anyWhere(random);
  // Keys typed over a selection replace it only if there is at least one.
  action.text = typedKeys(random, action.where == UserAction::Where::overAll ? 1 : 0);
  return action;
}

UserAction backspaces(Random& random, Window window, const QString& control) {
  UserAction action{Kind::backspace, window, control};
  action.count = random.between(1, 3);
  return action;
}

UserAction keyOn(Random& random, Window window, const QString& control) {
  UserAction action{Kind::key, window, control};
  const int keys[] = {Qt::Key_Return, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};
  action.key = keys[random.below(4)];
  return action;
}

// The next action, among those the model says a user can do now, weighted so that a session
// mixes typing and results with the windows coming and going; a restless user opens, hides and
// closes windows more often.
UserAction nextAction(Random& random, const SessionModel& model, int restless) {
  struct Choice {
    int weight;
    std::function<UserAction()> make;
  };
  QList<Choice> choices;
  const auto add = [&](int weight, std::function<UserAction()> make) {
    choices.append({weight, std::move(make)});
  };
  const auto either = [&](const char* one, const char* other) {
    return QString::fromLatin1(random.chance(50) ? one : other);
  };
  const bool costLoaded = model.costWindow().has_value();
  const bool downloadShown = model.downloadWindow() && model.downloadWindow()->shown;

  if (costLoaded) {
    const Window w = Window::cost;
    add(140, [&] { return typing(random, w, "mins"); });
    add(30, [&] { return backspaces(random, w, "mins"); });
    add(120, [&] {
      UserAction enter{Kind::key, w, "mins"};
      enter.key = random.chance(80) ? Qt::Key_Return : Qt::Key_Enter;
      return enter;
    });
    add(20, [&] { return typing(random, w, "tcost"); });
    add(60, [&] { return typing(random, w, either("permin", "xcon")); });
    add(20, [&] { return backspaces(random, w, either("permin", "xcon")); });
    add(60, [&] {
      UserAction pick{Kind::pickItem, w, either("permin", "xcon")};
      const QStringList& items = pick.control == "permin" ? CostWindowModel::perMinuteItems
                                                          : CostWindowModel::connectionItems;
      pick.count = random.below(static_cast<int>(items.size()));
      return pick;
    });
    add(60, [&] {
      return UserAction{Kind::click, w, random.oneOf(CostWindowModel::bandControls)};
    });
    add(50, [&] { return UserAction{Kind::click, w, either("Check1", "Check2")}; });
    add(40, [&] {
      static const QStringList controls = {"mins",   "tcost", "option1",  "Option3", "Check2",
                                           "permin", "xcon",  "Command2", "exit"};
      return keyOn(random, w, random.oneOf(controls));
    });
    add(50, [&] { return UserAction{Kind::click, w, "Command2"}; });
    add(4 * restless, [&] { return UserAction{Kind::click, w, "exit"}; });
    add(5 * restless, [&] { return UserAction{Kind::close, w}; });
  }
  if (downloadShown) {
    const Window w = Window::download;
    add(80, [&] {
      UserAction drag{Kind::dragThumb, w, either("HScroll1", "HScroll2")};
      drag.along = random.between(50, 950);
      // The bars are 145 pixels wide; a hand may overshoot either end.
      drag.x = random.between(-40, 185);
      drag.moves = random.between(1, 5);
      return drag;
    });
    add(50, [&] {
      UserAction click{Kind::clickBar, w, either("HScroll1", "HScroll2")};
      click.part = UserAction::BarPart(random.below(4));
      click.along = random.below(1000);
      return click;
    });
    add(40, [&] {
      UserAction key{Kind::barKey, w, either("HScroll1", "HScroll2")};
      key.key = random.chance(50) ? Qt::Key_Left : Qt::Key_Right;
      return key;
    });
    add(60, [&] { return typing(random, w, either("Text1", "Text2")); });
    add(10, [&] { return typing(random, w, "Text3"); });
    add(20, [&] {
      return backspaces(random, w, random.oneOf(QStringList{"Text1", "Text2", "Text3"}));
    });
    add(80, [&] { return UserAction{Kind::click, w, "Command1"}; });
    add(20 * restless, [&] { return UserAction{Kind::click, w, "Command2"}; });
    add(12 * restless, [&] { return UserAction{Kind::close, w}; });
    add(20, [&] {
      static const QStringList controls = {"HScroll1", "Text1", "Text2",
                                           "Command1", "Text3", "Command2"};
      return keyOn(random, w, random.oneOf(controls));
    });
  }
  add(10, [&] {
    // Pasted, not typed: one key event per character would take too long.
    QList<std::pair<Window, QString>> boxes;
    if (costLoaded)
      for (const char* box : {"mins", "tcost", "permin", "xcon"}) boxes.append({Window::cost, box});
    if (downloadShown)
      for (const char* box : {"Text1", "Text2", "Text3"}) boxes.append({Window::download, box});
    const auto& [window, box] = random.oneOf(boxes);
    UserAction paste{Kind::paste, window, box};
    paste.where = anyWhere(random);
    paste.text = longText(random, &paste.textKind);
    return paste;
  });
  add(30, [] { return UserAction{}; });

  int total = 0;
  for (const Choice& choice : choices) total += choice.weight;
  int roll = random.below(total);
  for (const Choice& choice : choices) {
    if (roll < choice.weight) return choice.make();
    roll -= choice.weight;
  }
  return UserAction{};
}

// What the report prints of a text: all of a short one, the start and the length of a long one.
QString shown(const QString& text) {
  if (text.size() <= 40) return '"' + text + '"';
  return QStringLiteral("\"%1...\" (%2 characters)").arg(text.left(20)).arg(text.size());
}

QRect partOf(const QScrollBar& bar, QStyle::SubControl part) { return scrollBarPart(bar, part); }

// Where a user clicks an option button or a check box: on its mark.
QPoint markOf(QAbstractButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  const bool radio = qobject_cast<QRadioButton*>(&button) != nullptr;
  return button.style()
      ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                       &option, &button)
      .center();
}

template <typename Window>
int visibleWindows() {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<Window*>(widget) && widget->isVisible()) ++count;
  return count;
}

template <typename Window>
int liveWindows() {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<Window*>(widget)) ++count;
  return count;
}

void letDeferredDeletesRun() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One run of the program, driven as a user drives it.
class Program {
public:
  Program() { shell_->start(); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() {
    // The user leaves by closing whatever window is open, which ends the program: the shell is
    // never torn down with a window loaded, which only a stop of the event loop from outside
    // could bring about.
    if (DownloadWindow* window = shell_->downloadWindow(); window && window->isVisible())
      window->close();
    if (CostWindow* window = shell_->costWindow()) window->close();
    shell_.reset();
    // Windows unloaded during the session wait for the event loop to delete them.
    letDeferredDeletesRun();
  }

  // Says what kept the action from being done as a user would, if anything did.
  QString perform(const UserAction& action, ThumbTrack* track);

  // What the windows show that the model does not, one line each.
  QStringList differences(const SessionModel& model);

private:
  QWidget* windowOf(const UserAction& action) const;
  void focus(QWidget* control);
  QString pickItem(QComboBox& box, int item);
  ThumbTrack dragThumb(QScrollBar& bar, const UserAction& action);
  void clickBar(QScrollBar& bar, UserAction::BarPart part, int along);

  std::unique_ptr<AppShell> shell_ = std::make_unique<AppShell>();
};

QWidget* Program::windowOf(const UserAction& action) const {
  if (action.window == Window::cost) return shell_->costWindow();
  if (action.window == Window::download) return shell_->downloadWindow();
  return nullptr;
}

// A user clicks into a control before typing: its window becomes the active one.
void Program::focus(QWidget* control) {
  QWidget* window = control->window();
  if (QApplication::activeWindow() != window) {
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window, 500);
  }
  control->setFocus(Qt::MouseFocusReason);
}

QString Program::perform(const UserAction& action, ThumbTrack* track) {
  if (action.kind == Kind::turnEventLoop) {
    letDeferredDeletesRun();
    QCoreApplication::processEvents();
    return {};
  }
  QWidget* window = windowOf(action);
  if (!window) return QStringLiteral("the window is not there to act on");
  if (action.kind == Kind::close) {
    window->close();
    return {};
  }
  QWidget* control = window->findChild<QWidget*>(action.control);
  if (!control) return QStringLiteral("no control named %1").arg(action.control);

  switch (action.kind) {
    case Kind::type:
    case Kind::paste:
      focus(control);
      switch (action.where) {
        case UserAction::Where::end:
          QTest::keyClick(control, Qt::Key_End);
          break;
        case UserAction::Where::start:
          QTest::keyClick(control, Qt::Key_Home);
          break;
        case UserAction::Where::overAll:
          QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
          break;
        case UserAction::Where::afterClearing:
          QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClick(control, Qt::Key_Backspace);
          break;
      }
      if (action.kind == Kind::type)
        QTest::keyClicks(control, action.text);
      else
        lineEditOf(control)->insert(action.text);
      break;
    case Kind::backspace:
      focus(control);
      QTest::keyClick(control, Qt::Key_End);
      for (int i = 0; i < action.count; ++i) QTest::keyClick(control, Qt::Key_Backspace);
      break;
    case Kind::key:
      focus(control);
      QTest::keyClick(control, Qt::Key(action.key),
                      action.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      break;
    case Kind::click: {
      auto* button = qobject_cast<QAbstractButton*>(control);
      const QPoint at =
          qobject_cast<QPushButton*>(control) ? control->rect().center() : markOf(*button);
      QTest::mouseClick(control, Qt::LeftButton, {}, at);
      break;
    }
    case Kind::pickItem:
      focus(control);
      return pickItem(*qobject_cast<QComboBox*>(control), action.count);
    case Kind::dragThumb:
      *track = dragThumb(*qobject_cast<QScrollBar*>(control), action);
      break;
    case Kind::clickBar:
      clickBar(*qobject_cast<QScrollBar*>(control), action.part, action.along);
      break;
    case Kind::barKey:
      focus(control);
      QTest::keyClick(control, Qt::Key(action.key));
      break;
    default:
      break;
  }
  return {};
}

QString Program::pickItem(QComboBox& box, int item) {
  QStyleOptionComboBox option;
  option.initFrom(&box);
  option.editable = box.isEditable();
  option.subControls = QStyle::SC_All;
  const QRect arrow =
      box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &box);
  QTest::mouseClick(&box, Qt::LeftButton, {}, arrow.center());
  QAbstractItemView* list = box.view();
  if (!list->isVisible()) return QStringLiteral("its list did not open");

  // The list shows a few items at a time; the user scrolls to the one wanted, points, clicks.
  // QTest moves a pointer with no button down by warping the cursor, which a move to where the
  // cursor already is never reaches, so the move is sent as the list would get it.
  const QModelIndex index = list->model()->index(item, 0);
  list->scrollTo(index);
  const QPoint at = list->visualRect(index).center();
  QMouseEvent pointed(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &pointed);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  if (list->isVisible()) {
    box.hidePopup();
    return QStringLiteral("its list stayed open after a click on an item");
  }
  return {};
}

ThumbTrack Program::dragThumb(QScrollBar& bar, const UserAction& action) {
  const QRect groove = partOf(bar, QStyle::SC_ScrollBarGroove);
  const QRect thumb = partOf(bar, QStyle::SC_ScrollBarSlider);
  const QPoint pressed(thumb.left() + thumb.width() * action.along / 1000, thumb.center().y());
  // The thumb keeps its place under the pointer; the toolkit turns the pixel its left edge comes
  // to into a position.
  const int grip = pressed.x() - thumb.left();
  const auto positionAt = [&](int x) {
    return QStyle::sliderValueFromPosition(bar.minimum(), bar.maximum(), x - grip - groove.left(),
                                           groove.width() - thumb.width());
  };

  ThumbTrack track;
  QTest::mousePress(&bar, Qt::LeftButton, {}, pressed);
  QPoint at = pressed;
  for (int move = 1; move <= action.moves; ++move) {
    at.setX(pressed.x() + (action.x - pressed.x()) * move / action.moves);
    QTest::mouseMove(&bar, at);
    track << positionAt(at.x());
  }
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, at);
  return track;
}

void Program::clickBar(QScrollBar& bar, UserAction::BarPart part, int along) {
  using Part = UserAction::BarPart;
  const bool right = part == Part::rightArrow || part == Part::rightTrack;
  const QStyle::SubControl arrow =
      right ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine;
  QStyle::SubControl control = arrow;
  if (part == Part::leftTrack) control = QStyle::SC_ScrollBarSubPage;
  if (part == Part::rightTrack) control = QStyle::SC_ScrollBarAddPage;
  QRect rect = partOf(bar, control);
  // With the thumb at that end there is no track on its side; the arrow is the same move.
  if (rect.width() < 1) rect = partOf(bar, arrow);
  const QPoint at(rect.left() + rect.width() * along / 1000, rect.center().y());
  QTest::mouseClick(&bar, Qt::LeftButton, {}, at);
}

QStringList Program::differences(const SessionModel& model) {
  QStringList found;
  const auto compare = [&](const QString& what, const auto& program, const auto& expected) {
    if (program == expected) return;
    found << QStringLiteral("%1: the program has %2, the model %3")
                 .arg(what, shown(QVariant(program).toString()),
                      shown(QVariant(expected).toString()));
  };

  compare(QStringLiteral("program ended"), shell_->hasEnded(), model.hasEnded());
  compare(QStringLiteral("cost window loaded"), shell_->costWindow() != nullptr,
          model.costWindow().has_value());
  compare(QStringLiteral("download window loaded"), shell_->downloadWindow() != nullptr,
          model.downloadWindow().has_value());
  compare(QStringLiteral("cost windows on screen"), visibleWindows<CostWindow>(),
          model.costWindow() ? 1 : 0);
  compare(QStringLiteral("download windows on screen"), visibleWindows<DownloadWindow>(),
          model.downloadWindow() && model.downloadWindow()->shown ? 1 : 0);

  if (const CostWindow* window = shell_->costWindow(); window && model.costWindow()) {
    const CostWindowModel& expected = *model.costWindow();
    const auto text = [&](const char* name) {
      if (auto* box = window->findChild<QComboBox*>(name)) return box->currentText();
      return window->findChild<QLineEdit*>(name)->text();
    };
    compare(QStringLiteral("mins"), text("mins"), expected.mins);
    compare(QStringLiteral("tcost"), text("tcost"), expected.tcost);
    compare(QStringLiteral("permin"), text("permin"), expected.permin);
    compare(QStringLiteral("xcon"), text("xcon"), expected.xcon);
    for (int band = 0; band < CostWindowModel::bandControls.size(); ++band) {
      const QString& name = CostWindowModel::bandControls[band];
      compare(name + QStringLiteral(" selected"),
              window->findChild<QRadioButton*>(name)->isChecked(), expected.band == band);
    }
    compare(QStringLiteral("Check1 checked"), window->findChild<QCheckBox*>("Check1")->isChecked(),
            expected.Check1);
    compare(QStringLiteral("Check2 checked"), window->findChild<QCheckBox*>("Check2")->isChecked(),
            expected.Check2);
  }

  if (const DownloadWindow* window = shell_->downloadWindow(); window && model.downloadWindow()) {
    const DownloadWindowModel& expected = *model.downloadWindow();
    compare(QStringLiteral("download window shown"), window->isVisible(), expected.shown);
    const auto text = [&](const char* name) { return window->findChild<QLineEdit*>(name)->text(); };
    const auto position = [&](const char* name) {
      return window->findChild<QScrollBar*>(name)->value();
    };
    compare(QStringLiteral("Text1"), text("Text1"), expected.Text1);
    compare(QStringLiteral("Text2"), text("Text2"), expected.Text2);
    compare(QStringLiteral("Text3"), text("Text3"), expected.Text3);
    compare(QStringLiteral("HScroll1 position"), position("HScroll1"), expected.HScroll1);
    compare(QStringLiteral("HScroll2 position"), position("HScroll2"), expected.HScroll2);
  }

  if (model.hasEnded()) {
    // Every window goes with the end, shown or hidden.
    letDeferredDeletesRun();
    compare(QStringLiteral("windows left after the end"),
            liveWindows<CostWindow>() + liveWindows<DownloadWindow>(), 0);
  }
  return found;
}

struct Mismatch {
  qsizetype step;  // index of the action after which the program and the model differ
  QStringList differences;
};

std::optional<Mismatch> step(Program& program, SessionModel& model, const UserAction& action,
                             qsizetype index) {
  ThumbTrack track;
  QStringList found;
  if (const QString failed = program.perform(action, &track); !failed.isEmpty())
    found << QStringLiteral("could not %1: %2").arg(action.describe(), failed);
  model.apply(action, track);
  found << program.differences(model);
  if (found.isEmpty()) return std::nullopt;
  return Mismatch{index, found};
}

// Plays `actions` against a fresh program, skipping those the model says cannot be done then;
// `done` receives the actions played.
std::optional<Mismatch> play(const QList<UserAction>& actions, QList<UserAction>* done = nullptr) {
  Program program;
  SessionModel model;
  if (QStringList found = program.differences(model); !found.isEmpty()) return Mismatch{-1, found};
  for (qsizetype i = 0; i < actions.size() && !model.hasEnded(); ++i) {
    if (!model.canDo(actions[i])) continue;
    if (done) done->append(actions[i]);
    if (std::optional<Mismatch> mismatch = step(program, model, actions[i], i)) return mismatch;
  }
  return std::nullopt;
}

// Drops actions one at a time, and everything after the first difference, for as long as the
// program still parts from the model.
QList<UserAction> shrunk(QList<UserAction> actions) {
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (qsizetype i = actions.size() - 1; i >= 0; --i) {
      QList<UserAction> fewer = actions;
      fewer.removeAt(i);
      if (const std::optional<Mismatch> mismatch = play(fewer)) {
        actions = fewer.mid(0, mismatch->step + 1);
        dropped = true;
        i = std::min(i, actions.size());
      }
    }
  }
  QList<UserAction> played;
  play(actions, &played);
  return played;
}

QString report(std::uint32_t seed, qsizetype step, const QList<UserAction>& actions) {
  QString text = QStringLiteral("Session with seed %1 parted from the model after action %2.\n")
                     .arg(seed)
                     .arg(step + 1);
  text += QStringLiteral("Shortest sequence from start-up that still does, %1 action(s):\n")
              .arg(actions.size());
  for (qsizetype i = 0; i < actions.size(); ++i)
    text += QStringLiteral("  %1. %2\n").arg(i + 1).arg(actions[i].describe());
  const std::optional<Mismatch> mismatch = play(actions);
  if (mismatch) text += QStringLiteral("Then:\n  ") + mismatch->differences.join("\n  ");
  return text;
}

// The moments of the windows' lifetime that an action meets, for the summary of a run.
QString lifetimeMoment(const SessionModel& model, const UserAction& action) {
  const QString download = !model.downloadWindow()         ? QStringLiteral("not loaded")
                           : model.downloadWindow()->shown ? QStringLiteral("shown")
                                                           : QStringLiteral("hidden");
  const QString costGone = model.costWindow() ? QString() : QStringLiteral(", cost window closed");
  if (action.window == Window::cost && action.kind == Kind::click && action.control == "Command2")
    return "How Long?!, download window " + download;
  if (action.window == Window::cost && action.kind == Kind::click && action.control == "exit")
    return "EXIT, download window " + download;
  if (action.window == Window::cost && action.kind == Kind::close)
    return "cost window closed, download window " + download;
  if (action.window == Window::download && action.kind == Kind::click &&
      action.control == "Command2")
    return "Exit" + costGone;
  if (action.window == Window::download && action.kind == Kind::close)
    return "download window closed" + costGone;
  return {};
}

// The offscreen platform says so each time a window is raised or a list grabs the keyboard.
QtMessageHandler previousHandler = nullptr;
void quietAboutThePlatform(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  previousHandler(type, context, message);
}

}  // namespace

class RandomSessionsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void programFollowsTheModel();
};

void RandomSessionsTest::initTestCase() {
  applyProgramLook(*qApp);
  qApp->setQuitOnLastWindowClosed(false);
  previousHandler = qInstallMessageHandler(quietAboutThePlatform);
}

void RandomSessionsTest::programFollowsTheModel() {
  QElapsedTimer clock;
  clock.start();
  int sessions = 0;
  int actionsPlayed = 0;
  int programsEnded = 0;
  QMap<QString, int> moments;
  for (std::uint32_t seed = firstSeed; seed < firstSeed + sessionCount; ++seed) {
    Random random(seed);
    const int restless = std::array{1, 1, 2, 6}[random.below(4)];
    QList<UserAction> actions;
    std::optional<Mismatch> mismatch;
    {
      Program program;
      SessionModel model;
      if (QStringList found = program.differences(model); !found.isEmpty())
        mismatch = Mismatch{-1, found};
      while (!mismatch && !model.hasEnded() && actions.size() < actionsPerSession) {
        const UserAction action = nextAction(random, model, restless);
        if (const QString moment = lifetimeMoment(model, action); !moment.isEmpty())
          ++moments[moment];
        actions << action;
        ++actionsPlayed;
        mismatch = step(program, model, action, actions.size() - 1);
      }
      if (model.hasEnded()) ++programsEnded;
    }
    ++sessions;
    if (mismatch) {
      qWarning().noquote() << report(seed, mismatch->step, shrunk(actions));
      QFAIL("the program parted from the model; the shortest sequence is printed above");
    }
  }
  qInfo(
      "%d sessions, %d actions, in %.1f s; %d sessions ended the program before their %d "
      "actions were done",
      sessions, actionsPlayed, static_cast<double>(clock.elapsed()) / 1000, programsEnded,
      actionsPerSession);
  for (auto moment = moments.cbegin(); moment != moments.cend(); ++moment)
    qInfo("  %5d x %s", moment.value(), qPrintable(moment.key()));
}

QTEST_MAIN(RandomSessionsTest)
#include "tst_random_sessions.moc"
