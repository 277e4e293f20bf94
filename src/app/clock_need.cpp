/*
 * Decides from the clock's discipline, as the platform reports it, whether an unattended run
 * should end before it dials. Both refusals go through EndWith, which closes the files, keeps and
 * logs the message and sets the exit status.
 */
#include "app/clock_need.h"

#include <string>

#include "app/program.h"
#include "modem/serial_line.h"
#include "screen/showing.h"

namespace horodial {

namespace {

std::string Milliseconds(std::chrono::microseconds value) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(value).count()) +
         " ms";
}

// Who else steers the clock, or "" for nobody.
std::string Keeper(const ClockDiscipline& discipline) {
  if (!discipline.daemon.empty()) return discipline.daemon;
  return discipline.pll ? "the kernel's phase-locked loop" : "";
}

EntryPoint EndWith(Program& program, const std::string& message, int status) {
  CloseAllFiles(program);
  program.console.endMessage = message;
  program.call.exitStatus = status;
  LogEvent(program, message);
  return EntryPoint::EndProgram;
}

}  // namespace

std::optional<EntryPoint> EndInsteadOfCalling(Program& program) {
  const std::optional<ClockDiscipline> discipline = program.console.platform.clock.Discipline();
  // Without a report there is no ground for refusing, so the call is made.
  if (!discipline) return std::nullopt;
  const CallOptions& options = program.call.options;
  // Both the kernel's flag and its error bound must agree: 40 ms ends the run with status 0, while
  // 250 ms goes on to the check for a keeper.
  if (options.ifUnsynced && discipline->synchronised &&
      discipline->maxError <= kSynchronisedEnough) {
    return EndWith(program,
                   "no call needed: the kernel's clock is synchronised (maximum error " +
                       Milliseconds(discipline->maxError) + ")",
                   0);
  }
  const std::string keeper = Keeper(*discipline);
  // A query is let through even when the clock has a keeper.
  if (!options.query && !options.force && !keeper.empty()) {
    return EndWith(program,
                   "not setting the clock: " + keeper +
                       " keeps it, and a step would fight it (--force steps it anyway); "
                       "nothing was dialled",
                   kExitClockKeptElsewhere);
  }
  return std::nullopt;
}

}  // namespace horodial
