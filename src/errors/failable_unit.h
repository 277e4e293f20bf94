#pragma once
// Runs one failable unit of work under the error trap: the unit is retried,
// gone on after, or left for a named point, as the trap answers.

#include "errors/error_trap.h"

namespace horodial {

template <typename Unit>
void RunFailable(Program& program, Unit&& unit) {
  for (;;) {
    try {
      unit();
      return;
    } catch (const Failure& failure) {
      const TrapAnswer answer = HandleFailure(program, failure);
      if (answer.action == TrapAction::Retry) continue;
      if (answer.action == TrapAction::GoOnAfter) return;
      throw ContinueAt{answer.point};
    }
  }
}

}  // namespace horodial
