/*
 * Steps through three states, one character at a time: waiting for the A, waiting for the T, then
 * gathering text until the carriage return. The text outlives the end of its line, so the caller
 * can read it until the next AT or Clear() empties it.
 */
#include "platform/sim/hayes_line_editor.h"

namespace horodial::sim {

namespace {

bool IsA(char c) { return c == 'A' || c == 'a'; }
bool IsT(char c) { return c == 'T' || c == 't'; }
// Without the cast, bytes from 128 up would count as control characters where char is signed.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

}  // namespace

HayesLineEditor::Event HayesLineEditor::Take(char c, char carriageReturn, char backspace) {
  switch (state_) {
    case State::kBeforeA:
      if (IsA(c)) state_ = State::kAfterA;
      return Event::kNone;
    case State::kAfterA:
      return AfterA(c);
    case State::kInLine:
      return InLine(c, carriageReturn, backspace);
  }
  return Event::kNone;
}

HayesLineEditor::Event HayesLineEditor::AfterA(char c) {
  if (IsT(c)) {
    state_ = State::kInLine;
    body_.clear();
    overflowed_ = false;
    return Event::kNone;
  }
  if (IsA(c)) return Event::kNone;  // "AAT" is still a command
  state_ = State::kBeforeA;         // a backspace takes the A away, as anything else does
  return c == '/' ? Event::kRepeat : Event::kNone;
}

HayesLineEditor::Event HayesLineEditor::InLine(char c, char carriageReturn, char backspace) {
  if (c == carriageReturn) {
    state_ = State::kBeforeA;
    return Event::kLine;
  }
  if (c == backspace) {
    if (body_.empty()) {
      state_ = State::kAfterA;  // the T is gone; the A remains
    } else {
      body_.pop_back();
    }
    return Event::kNone;
  }
  // Must follow the two tests above, since the carriage return and backspace are normally control
  // characters themselves.
  if (IsControl(c)) return Event::kNone;
  if (body_.size() < kLongestLine) {
    body_ += c;
  } else {
    overflowed_ = true;
  }
  return Event::kNone;
}

void HayesLineEditor::Clear() {
  state_ = State::kBeforeA;
  body_.clear();
  overflowed_ = false;
}

}  // namespace horodial::sim
