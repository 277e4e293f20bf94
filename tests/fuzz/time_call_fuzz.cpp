// Fuzz target: any bytes as what the time line sends, played again and
// again, through a whole time call in virtual time: the reply reader, the
// dialogue, the marks, the time-signal decoder, the date derivation, the
// countdown and the bounds on the step. The call must end within a bound
// of virtual time whatever arrives, and the clock is set exactly when the
// call says so, once, to a date the calendar accepts.
//
// The first byte chooses the run: the time standard, zero-seconds mode,
// the marks needed, whether the run is unattended and whether the bounds
// apply.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "call/time_call_dialogue.h"
#include "clock/dos_clock_texts.h"
#include "fuzz/fuzz_call_run.h"
#include "settings/zone_table.h"

namespace {

using namespace horodial;

void Choose(std::uint8_t choice, fuzz::FuzzCall& call) {
  const CallRun run = call.Run();
  run.settings.record.timeStandard = static_cast<std::int16_t>(choice % 9);
  run.settings.record.zoneOffset = ZoneOffset(run.settings.record.timeStandard);
  run.settings.record.countdownDelay = (choice & 0x10) ? 1 : 0;
  run.call.options.marksNeeded = (choice & 0x20) ? 1 : 3;
  run.console.mode.autoMode = (choice & 0x40) ? kTrue : kFalse;
  if (choice & 0x80) run.call.options.bounds = StepBounds{{}, std::chrono::seconds(1000)};
  run.call.timeSetCall = kTrue;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::FuzzCall call(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  Choose(data[0], call);
  const CallRun run = call.Run();
  const std::size_t setsBefore = call.world.clock.Sets().size();
  fuzz::RunToItsEnd([&] { TimeCallDialogue(run); });
  const std::size_t sets = call.world.clock.Sets().size() - setsBefore;
  if (sets > 1) __builtin_trap();
  if ((sets == 1) != (run.call.callSucceeded && !run.call.options.query)) __builtin_trap();
  const DecodedSignal& s = run.call.signal;
  if (sets == 1 && !DateAccepted(s.localYear, s.localMonth, s.localDay)) __builtin_trap();
  // Nothing is ever sent to the time line but the goodbye of a failed call.
  if (!call.line.Sent().empty() && call.line.Sent() != "\x04\r") __builtin_trap();
  return 0;
}
