#pragma once

// What the two windows should show after each action of a session, worked out from how the
// program is meant to behave and nothing of its code: which window is loaded and shown, which box
// an action writes, what a hidden window keeps and a closed one loses, when the program ends.
// Only the arithmetic is left to the rules, which have tests of their own.

#include <QString>
#include <QStringList>
#include <optional>

#include "user_action.h"

struct CostWindowModel {
  QString mins;
  QString tcost;
  int band = 0;  // index into bandControls
  bool Check1 = true;
  bool Check2 = true;
  QString permin = QStringLiteral("cost per minute");
  QString xcon = QStringLiteral("connection cost");

  static const QStringList bandControls;  // option1, Option2, Option3, custom
  static const QStringList perMinuteItems;
  static const QStringList connectionItems;
};

struct DownloadWindowModel {
  bool shown = true;
  QString Text1 = QStringLiteral("0");
  QString Text2 = QStringLiteral("0");
  QString Text3;
  int HScroll1 = 0;
  int HScroll2 = 0;
};

class SessionModel {
public:
  const std::optional<CostWindowModel>& costWindow() const { return cost_; }
  const std::optional<DownloadWindowModel>& downloadWindow() const { return download_; }
  bool hasEnded() const { return ended_; }

  // Whether a user could do this now: the window it needs is loaded and shown.
  bool canDo(const UserAction& action) const;

  // `track` is where a dragged thumb stood after each move; other actions ignore it.
  void apply(const UserAction& action, const ThumbTrack& track = {});

private:
  void applyToCostWindow(const UserAction& action);
  void applyToDownloadWindow(const UserAction& action, const ThumbTrack& track);
  void end();

  std::optional<CostWindowModel> cost_ = CostWindowModel{};
  std::optional<DownloadWindowModel> download_;
  bool ended_ = false;
};

// The box text after typing or pasting `text` at `where`.
QString edited(const QString& before, const QString& text, UserAction::Where where);
