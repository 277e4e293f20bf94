#pragma once
// The hang-up's steps on a line being closed, where the program's waiter
// is not at hand: each part of the escape drained onto the line, pauses
// on the steady clock that a signal does not cut short (so the modem
// still hangs up), the answers read by the port itself. Write errors are
// ignored: the line is being given up anyway.

#include <functional>
#include <utility>

#include "platform/modem_hang_up.h"

namespace horodial::posix {

// Waits up to the limit for a line holding one of the result codes; false
// when none came.
using AnswerWait = std::function<bool(std::span<const ModemResult> wanted, Delay limit)>;

class ClosingSteps final : public HangUpSteps {
 public:
  // drain: how long each part may take to leave the line.
  ClosingSteps(int fd, Delay drain, AnswerWait awaitAnswer)
      : fd_(fd), drain_(drain), awaitAnswer_(std::move(awaitAnswer)) {}
  void Send(std::string_view text) override;
  void Pause(Delay delay) override;
  bool AwaitAnswer(std::span<const ModemResult> wanted, Delay limit) override {
    return awaitAnswer_(wanted, limit);
  }
  // Closing drops DTR itself where the line has it.
  void SetDtr(bool /*on*/) override {}

 private:
  int fd_;
  Delay drain_;
  AnswerWait awaitAnswer_;
};

}  // namespace horodial::posix
