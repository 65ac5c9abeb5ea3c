#pragma once

// What a rule hands back to its window. Each rule's outcome is a std::variant of the cases it can
// end in (a text to write; a failure; for the cost rule, nothing to write), so a window can read
// only the case there is, and never branches on the text itself.

// Why a rule could not produce its text; the rule's failure type also says which inputs it could
// not use, so that the window can point at them.
enum class FailureReason {
  notANumber,  // a text the strict reading refuses
  tooLarge,    // a number, or a step of the arithmetic, beyond the range of doubles
};

// The rule was not asked for a text: the window writes nothing.
struct NoChange {
  friend bool operator==(NoChange, NoChange) = default;
};
