#pragma once
// What becomes of a failure: the failed unit of work is retried, gone on
// after, or left for a named point. The handler is the error trap; the
// units of work only know this interface.

#include "base/entry_point.h"
#include "base/failure.h"

namespace horodial {

enum class TrapAction { Retry, GoOnAfter, ContinueAt };

struct TrapAnswer {
  TrapAction action;
  EntryPoint point = EntryPoint::EndProgram;  // for ContinueAt
};

class FailureHandler {
 public:
  virtual ~FailureHandler() = default;
  // May itself end the run (by throwing) instead of answering.
  virtual TrapAnswer Handle(const Failure& failure) = 0;
};

// Runs one failable unit of work and obeys the handler's answer; without a
// handler a failure goes on up.
template <typename Unit>
void RunFailable(FailureHandler* handler, Unit&& unit) {
  for (;;) {
    try {
      unit();
      return;
    } catch (const Failure& failure) {
      if (handler == nullptr) throw;
      const TrapAnswer answer = handler->Handle(failure);
      if (answer.action == TrapAction::Retry) continue;
      if (answer.action == TrapAction::GoOnAfter) return;
      throw ContinueAt{answer.point};
    }
  }
}

}  // namespace horodial
