#include "errors/error_trap.h"

#include <string>

#include "app/program.h"
#include "errors/fatal_report.h"

namespace horodial {

namespace {

// Any failure no rule claims: the generic line, then the fatal report.
[[noreturn]] void EndWithGenericMessage(Program& program, const Failure& failure) {
  program.screen.PrintLine("Error " + NumberText(failure.number) + " occured, line " +
                           NumberText(program.step));
  program.trap.installed = false;
  FatalReport(program, failure, program.step);
}

TrapAnswer Dispatch(Program& program, const Failure& failure) {
  EndWithGenericMessage(program, failure);
}

class HandlingMark {
 public:
  explicit HandlingMark(ErrorTrapState& trap) : trap_(trap) { trap_.handling = true; }
  ~HandlingMark() { trap_.handling = false; }
  HandlingMark(const HandlingMark&) = delete;
  HandlingMark& operator=(const HandlingMark&) = delete;

 private:
  ErrorTrapState& trap_;
};

}  // namespace

TrapAnswer HandleFailure(Program& program, const Failure& failure) {
  if (!program.trap.installed || program.trap.handling) {
    FatalReport(program, failure, program.step);
  }
  HandlingMark mark(program.trap);
  return Dispatch(program, failure);
}

}  // namespace horodial
