// Fuzz target: any bytes as the modem's answers while the link is opened
// (the wake-up and set-up commands), played once in virtual time. The
// opening goes on to the menu or raises the device time-out, within the
// time the answers take and the commands' waits; it sends the two commands
// and nothing else.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/entry_point.h"
#include "fuzz/fuzz_line.h"
#include "modem/link_opening.h"
#include "platform/sim/sim_world.h"
#include "support/line_pieces.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace horodial;
  const fuzz::LineScript script(std::string_view(reinterpret_cast<const char*>(data), size));
  sim::SimWorld world;
  Platform platform(world.platform());
  testing::LinePieces run(platform);
  run.trap.installed = true;
  run.console.colours = ColourDisplayScheme();
  run.settings.record = DefaultSettings();
  run.line.firstPass = kTrue;
  fuzz::PlayOnce(script, world.scriptedSerial);
  // For the key the fatal report waits for.
  world.keyboard.Press("x", script.length + std::chrono::minutes(1));
  try {
    if (OpenLink(run) != EntryPoint::AfterCall) __builtin_trap();
  } catch (const ProgramEnd&) {
    // The modem did not answer: the fatal report ended the run.
  }
  // Each command's wait is a few seconds of silence at most after the
  // last answer character.
  if (world.time.Now() > script.length + std::chrono::minutes(2)) __builtin_trap();
  const std::string commands =
      run.settings.record.wakeUpString + "\r" + run.settings.record.setUpString + "\r";
  if (!commands.starts_with(world.scriptedSerial.Sent())) __builtin_trap();
  return 0;
}
