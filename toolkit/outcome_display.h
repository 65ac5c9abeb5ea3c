#pragma once

// What a calculation shows in its window. A result is written into its box, shown from its first
// character and told to a screen reader. A failure leaves the result box as it was, marks each
// input the rule could not use, with a tool tip that says why, and is told to a screen reader;
// it beeps but shows no message. Each calculation shows only what it could not use: the window's
// older marks go first.

#include <initializer_list>
#include <string>

#include "rule_outcome.h"

class Announcer;
class QLineEdit;
class QWidget;

// What a handler writes into a box: the whole text, shown from its first character (the cursor
// brings the rest into view), and as the box's tool tip when it is wider than the box. A mark on
// the box goes with the text it was about.
void writeResult(QLineEdit& box, const std::string& text);

// A calculation's result: written as writeResult does, and told to a screen reader as the box's
// name and the text ("Total cost (£) 0.1125").
void showResult(QLineEdit& box, const std::string& text, Announcer& announcer);

// An input of the rule that failed: the control its text comes from, and whether the failure
// lies with it.
struct RuleInput {
  QWidget& control;
  bool blamed;
};

// A failed calculation: each blamed input marked light red, until its text changes, and a screen
// reader told which and why ("Minutes Connected: too large to compute").
void showFailure(FailureReason reason, std::initializer_list<RuleInput> inputs,
                 Announcer& announcer);

bool isInputMarked(const QWidget& input);
