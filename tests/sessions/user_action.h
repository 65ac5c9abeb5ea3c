#pragma once

// One thing a user does to the program, named by the window and the design name of the control,
// so that the same session can be played against the program, told to the model, and printed
// when the two differ.

#include <QList>
#include <QString>
#include <utility>

struct UserAction {
  enum class Kind {
    type,           // keys typed into a box
    backspace,      // Backspace pressed `count` times at the end of a box
    paste,          // a long text pasted into a box
    key,            // Enter, keypad Enter or Escape on a control
    click,          // a mouse click on a button, an option button or a check box
    pickItem,       // a combo box's list opened and item `count` clicked
    close,          // the window closed from its title bar
    dragThumb,      // a bar's thumb pressed `along` per mille into it, moved to `x`, let go
    clickBar,       // a click on a bar's arrow or track, `along` per mille into the part
    barKey,         // an arrow key on a bar
    turnEventLoop,  // the event loop runs between two actions: deferred deletes and paints
  };
  enum class Window { none, cost, download };
  enum class Where { end, start, overAll, afterClearing };  // where typed or pasted text goes
  enum class BarPart { leftArrow, rightArrow, leftTrack, rightTrack };

  UserAction() = default;
  UserAction(Kind kind, Window window, QString control = {})
      : kind(kind), window(window), control(std::move(control)) {}

  Kind kind = Kind::turnEventLoop;
  Window window = Window::none;
  QString control;   // design name
  QString text;      // typed or pasted
  QString textKind;  // what a pasted text is made of, for the report
  Where where = Where::end;
  int key = 0;    // Qt::Key of `key` and `barKey`
  int count = 0;  // Backspaces, or the item picked
  int along = 0;  // per mille
  int x = 0;      // where a drag lets go, in the bar's pixels
  int moves = 1;  // mouse moves of a drag
  BarPart part = BarPart::leftArrow;

  QString describe() const;
};

// Where a dragged thumb stands after each mouse move, as the toolkit maps pixels to positions.
using ThumbTrack = QList<int>;
