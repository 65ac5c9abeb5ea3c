#pragma once

// What a rule hands back to its window: nothing to write, a text to write, or the reason it
// could not produce one. Windows act on the kind, never on the text itself.

#include <string>
#include <utility>

// Why a rule could not produce its text; the rule's failure type also says which inputs it could
// not use, so that the window can point at them.
enum class FailureReason {
  notANumber,  // a text the strict reading refuses
  tooLarge,    // a number, or a step of the arithmetic, beyond the range of doubles
};

template <typename Failure>
class RuleOutcome {
public:
  enum class Kind { noChange, text, failure };

  static RuleOutcome noChange() { return RuleOutcome(Kind::noChange, {}, Failure{}); }
  static RuleOutcome text(std::string text) {
    return RuleOutcome(Kind::text, std::move(text), Failure{});
  }
  static RuleOutcome failure(Failure reason) { return RuleOutcome(Kind::failure, {}, reason); }

  Kind kind() const { return kind_; }
  bool isNoChange() const { return kind_ == Kind::noChange; }
  bool isText() const { return kind_ == Kind::text; }
  bool isFailure() const { return kind_ == Kind::failure; }

  // Meaningful only for the matching kind.
  const std::string& text() const { return text_; }
  Failure failure() const { return failure_; }

private:
  RuleOutcome(Kind kind, std::string text, Failure failure)
      : kind_(kind), text_(std::move(text)), failure_(failure) {}

  Kind kind_;
  std::string text_;
  Failure failure_;
};
