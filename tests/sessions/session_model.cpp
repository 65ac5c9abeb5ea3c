/*
 * Predicts the state of both windows after each user action and puts an action into words for a
 * report. apply() drops whatever canDo() refuses and hands the rest to the function for the
 * action's window, which changes cost_ or download_ in place. An empty optional stands for a
 * window that is not loaded, while a download window with shown set to false is hidden and keeps
 * its contents. Either function may call end(), after which canDo() refuses everything. describe()
 * stands apart from this and reads the action alone.
 */
#include "session_model.h"

#include <Qt>
#include <algorithm>
#include <string>
#include <variant>

#include "download_time.h"
#include "tariff.h"

// The order is tied to the bands table in applyToCostWindow: the index of the clicked control is
// stored as band and picks the tariff there. Option3, at index 2, is priced as peakWeekday, so
// both lists must change together.
const QStringList CostWindowModel::bandControls = {"option1", "Option2", "Option3", "custom"};
const QStringList CostWindowModel::perMinuteItems = {
    "0.01", "0.02", "0.03", "0.04", "0.05", "0.06",  "0.07",  "0.08",  "0.09",  "0.10",
    "0.11", "0.12", "0.13", "0.14", "0.15", "0.015", "0.025", "0.035", "0.045", "0.055"};
// A pick carries just an index, so order and gaps matter. Item 13 is "0.15" here, since "0.14" is
// absent, but "0.14" in perMinuteItems.
const QStringList CostWindowModel::connectionItems = {
    "0.01", "0.02",  "0.03",  "0.04",  "0.05",  "0.06",  "0.07",  "0.08", "0.09",
    "0.10", "0.11",  "0.12",  "0.13",  "0.15",  "0.16",  "0.17",  "0.18", "0.19",
    "0.20", "0.005", "0.015", "0.025", "0.035", "0.045", "0.055", "0.065"};

namespace {

// Upper limits for one-step moves by click or key. A dragged position comes from the track and is
// not clamped against them.
constexpr int sizeBarMaximum = 250;
constexpr int speedBarMaximum = 5600;

// Returns a pointer into the model so that callers can edit the box in place, or null for a
// control that is not a text box, which they must test for.
QString* textOf(CostWindowModel& window, const QString& control) {
  if (control == "mins") return &window.mins;
  if (control == "tcost") return &window.tcost;
  if (control == "permin") return &window.permin;
  if (control == "xcon") return &window.xcon;
  return nullptr;
}

QString* textOf(DownloadWindowModel& window, const QString& control) {
  if (control == "Text1") return &window.Text1;
  if (control == "Text2") return &window.Text2;
  if (control == "Text3") return &window.Text3;
  return nullptr;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// Replacing a selection and typing into an emptied box give the same result, so before is dropped
// for both. An empty text with overAll also yields an empty box, although typing no keys over a
// selection would leave it alone; callers therefore supply at least one character.
QString edited(const QString& before, const QString& text, UserAction::Where where) {
  switch (where) {
    case UserAction::Where::end:
      return before + text;
    case UserAction::Where::start:
      return text + before;
    case UserAction::Where::overAll:
    case UserAction::Where::afterClearing:
      return text;
  }
  return before;
}

// A cost window counts as usable once loaded, but a download window must also be shown. Actions
// without a window stay possible until the program ends.
bool SessionModel::canDo(const UserAction& action) const {
  if (ended_) return false;
  switch (action.window) {
    case UserAction::Window::cost:
      return cost_.has_value();
    case UserAction::Window::download:
      return download_ && download_->shown;
    case UserAction::Window::none:
      return true;
  }
  return false;
}

// The canDo() check is what lets the two functions below dereference their optionals without
// testing them.
void SessionModel::apply(const UserAction& action, const ThumbTrack& track) {
  if (!canDo(action)) return;
  if (action.window == UserAction::Window::cost) applyToCostWindow(action);
  if (action.window == UserAction::Window::download) applyToDownloadWindow(action, track);
}

void SessionModel::applyToCostWindow(const UserAction& action) {
  CostWindowModel& window = *cost_;
  using Kind = UserAction::Kind;
  switch (action.kind) {
    case Kind::type:
    case Kind::paste:
      // Every key typed into mins goes to the cost step, but none of these is Enter.
      if (QString* text = textOf(window, action.control))
        *text = edited(*text, action.text, action.where);
      break;
    case Kind::backspace:
      // chop() empties the string when count exceeds its length, so three Backspaces on "12" leave
      // "".
      if (QString* text = textOf(window, action.control)) text->chop(action.count);
      break;
    case Kind::key:
      // Only Enter in the minutes box works out a cost; a failure leaves the result as it was.
      if (action.control == "mins" && isEnter(action.key)) {
        const TariffBand bands[] = {TariffBand::weekend, TariffBand::cheapWeekday,
                                    TariffBand::peakWeekday, TariffBand::custom};
        // Return and keypad Enter both go in as enterKeyCode, so they give the same cost.
        const CostOutcome outcome = callCost(
            enterKeyCode, window.mins.toStdString(), bands[window.band],
            {window.Check1, window.Check2}, window.permin.toStdString(), window.xcon.toStdString());
        if (const auto* cost = std::get_if<std::string>(&outcome))
          window.tcost = QString::fromStdString(*cost);
      }
      break;
    case Kind::click:
      // indexOf() gives -1 for a control that is not a band, so clicking Check1 keeps the selected
      // band.
      if (const int band = CostWindowModel::bandControls.indexOf(action.control); band >= 0)
        window.band = band;
      if (action.control == "Check1") window.Check1 = !window.Check1;
      if (action.control == "Check2") window.Check2 = !window.Check2;
      if (action.control == "Command2") {
        // "How Long?!": a hidden window comes back as it was left, a missing one is built anew.
        if (download_)
          download_->shown = true;
        else
          download_ = DownloadWindowModel{};
      }
      // This stays last because end() empties cost_, and window refers to its contents.
      if (action.control == "exit") end();
      break;
    case Kind::pickItem:
      if (action.control == "permin") window.permin = CostWindowModel::perMinuteItems[action.count];
      if (action.control == "xcon") window.xcon = CostWindowModel::connectionItems[action.count];
      break;
    case Kind::close:
      // A hidden download window could never be shown again, so the program does not wait for it.
      cost_.reset();
      if (!download_ || !download_->shown) end();
      break;
    default:
      break;
  }
}

void SessionModel::applyToDownloadWindow(const UserAction& action, const ThumbTrack& track) {
  DownloadWindowModel& window = *download_;
  const bool sizeBar = action.control == "HScroll1";
  // Any control other than HScroll1 selects HScroll2 here, even a text box or button. That is
  // harmless because just the bar actions below use the reference.
  int& bar = sizeBar ? window.HScroll1 : window.HScroll2;
  const int barMaximum = sizeBar ? sizeBarMaximum : speedBarMaximum;
  using Kind = UserAction::Kind;
  switch (action.kind) {
    case Kind::type:
    case Kind::paste:
      if (QString* text = textOf(window, action.control))
        *text = edited(*text, action.text, action.where);
      break;
    case Kind::backspace:
      if (QString* text = textOf(window, action.control)) text->chop(action.count);
      break;
    case Kind::click:
      if (action.control == "Command1") {
        // "Calculate" reads the two boxes, never the bars; a failure writes nothing.
        const DownloadOutcome outcome =
            downloadMinutes(window.Text1.toStdString(), window.Text2.toStdString());
        if (const auto* time = std::get_if<std::string>(&outcome))
          window.Text3 = QString::fromStdString(*time);
      }
      if (action.control == "Command2") {
        // Hiding keeps the texts and bar positions in download_ for the next "How Long?!". With
        // the cost window gone nothing could show it again, so the program ends.
        window.shown = false;
        if (!cost_) end();
      }
      break;
    case Kind::close:
      download_.reset();
      if (!cost_) end();
      break;
    case Kind::dragThumb: {
      // The box follows the thumb while it moves; a thumb pressed and let go where it stood has
      // not been dragged.
      if (track.isEmpty()) break;
      // This must be worked out before bar is overwritten, because the lambda compares with bar
      // itself. From position 10, a track of 12 then 10 counts as moved and rewrites the box,
      // though the bar ends where it began.
      const bool moved = std::any_of(track.begin(), track.end(), [&](int p) { return p != bar; });
      bar = track.last();
      if (moved) {
        const std::string text = sizeBar ? sizeFromPosition(static_cast<std::int16_t>(bar))
                                         : speedFromPosition(static_cast<std::int16_t>(bar));
        (sizeBar ? window.Text1 : window.Text2) = QString::fromStdString(text);
      }
      break;
    }
    case Kind::clickBar: {
      // Arrows and track move the bar by one and write nothing.
      const bool right = action.part == UserAction::BarPart::rightArrow ||
                         action.part == UserAction::BarPart::rightTrack;
      // At either end the step has no effect: 250 + 1 on the size bar is clamped back to 250, and
      // 0 - 1 to 0.
      bar = std::clamp(bar + (right ? 1 : -1), 0, barMaximum);
      break;
    }
    case Kind::barKey:
      bar = std::clamp(bar + (action.key == Qt::Key_Right ? 1 : -1), 0, barMaximum);
      break;
    default:
      break;
  }
}

// Both windows go, including a hidden download window, so the model holds no window once ended_ is
// set.
void SessionModel::end() {
  ended_ = true;
  cost_.reset();
  download_.reset();
}

// The control phrase is built for every kind, but closing a window and running the event loop
// ignore it, so their empty control name does not show.
QString UserAction::describe() const {
  QString in = (window == Window::cost ? QStringLiteral("the cost window's ")
                                       : QStringLiteral("the download window's ")) +
               control;
  const auto quoted = [](const QString& text) { return '"' + text + '"'; };
  if (kind == Kind::click) {
    const bool cost = window == Window::cost;
    // Both windows have a Command2, so the caption depends on the window.
    if (control == "Command2") in += cost ? " (\"How Long?!\")" : " (\"Exit\")";
    if (control == "exit") in += " (\"EXIT\")";
    if (control == "Command1") in += " (\"Calculate\")";
  }
  // Indexed by the numeric value of where, as partText is by part, so the phrases must follow the
  // order of the enumerators.
  const QString whereText[] = {"at the end of", "at the start of", "over all of",
                               "into the emptied"};
  const QString partText[] = {"left arrow", "right arrow", "track left of the thumb",
                              "track right of the thumb"};
  switch (kind) {
    case Kind::type:
      // Passing all three strings in one arg() call keeps a "%2" inside the typed text from being
      // taken for a placeholder.
      return QStringLiteral("type %1 %2 %3").arg(quoted(text), whereText[int(where)], in);
    case Kind::backspace:
      return QStringLiteral("press Backspace %1 times at the end of %2").arg(count).arg(in);
    case Kind::paste:
      // A pasted text can run to tens of thousands of characters, so its length and kind stand in
      // for it.
      return QStringLiteral("paste %1 characters (%2) %3 %4")
          .arg(text.size())
          .arg(textKind, whereText[int(where)], in);
    case Kind::key: {
      const QString name = key == Qt::Key_Escape  ? QStringLiteral("Escape")
                           : key == Qt::Key_Enter ? QStringLiteral("keypad Enter")
                                                  : QStringLiteral("Enter");
      return QStringLiteral("press %1 in %2").arg(name, in);
    }
    case Kind::click:
      return QStringLiteral("click %1").arg(in);
    case Kind::pickItem:
      return QStringLiteral("open the list of %1 and click item %2").arg(in).arg(count);
    case Kind::close:
      return window == Window::cost
                 ? QStringLiteral("close the cost window from its title bar")
                 : QStringLiteral("close the download window from its title bar");
    case Kind::dragThumb:
      return QStringLiteral(
                 "press %1's thumb %2 per mille from its left, move it to x = %3 in %4 "
                 "step(s), let go")
          .arg(in)
          .arg(along)
          .arg(x)
          .arg(moves);
    case Kind::clickBar:
      return QStringLiteral("click %1's %2, %3 per mille into it")
          .arg(in, partText[int(part)])
          .arg(along);
    case Kind::barKey:
      return QStringLiteral("press %1 on %2")
          .arg(key == Qt::Key_Right ? QStringLiteral("Right") : QStringLiteral("Left"), in);
    case Kind::turnEventLoop:
      return QStringLiteral("let the event loop run");
  }
  return {};
}
