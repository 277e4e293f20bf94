#pragma once
// A program with the terminal's line open on the simulated machine's
// scripted line, frames recorded, for running the terminal and its parts.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/sim/sim_world.h"
#include "support/call_setup.h"
#include "support/line_pieces.h"
#include "support/row_text.h"
#include "terminal/manual_terminal.h"

namespace horodial::testing {

inline constexpr std::string_view kStatusStart = " <Esc> to Close Terminal ";
inline const std::string kAltC{'\0', '\x2E'};

class TerminalTest : public ::testing::Test {
 protected:
  explicit TerminalTest(const sim::LocalDateTime& clockStart = {})
      : world(clockStart), platform(world.platform()), run(platform) {
    SetUpForCall(run, line());
    run.console.SetColour(run.console.colours.normalColour);
    world.display.RecordFrames();
  }

  sim::ScriptedSerialPort& line() { return world.scriptedSerial; }
  void Press(std::string key, Delay at) { world.keyboard.Press(std::move(key), at); }
  void Arrive(std::string_view bytes, Delay at) { line().Arrive(bytes, at); }

  // Runs the terminal until the Esc pressed at `escAt`.
  EntryPoint RunUntilEscAt(Delay escAt) {
    Press("\x1B", escAt);
    return ManualTerminal(TheTerminal());
  }

  // The last frame shown while the terminal was open: the screen as the Esc
  // that closed it found it.
  const ScreenFrame& LastTerminalFrame() const {
    const auto& frames = world.display.Recorded();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
      if (RowText(*it, 25, 1, 25) == kStatusStart) return *it;
    }
    ADD_FAILURE() << "the terminal was never shown";
    return frames.back();
  }

  bool AnyFrameShows(std::string_view text) const {
    return testing::AnyFrameShows(world.display.Recorded(), text);
  }

  sim::SimWorld world;
  Platform platform;
  testing::LinePieces run;
  TerminalState terminal;
  TerminalRun TheTerminal() { return run.With(terminal); }
};

}  // namespace horodial::testing
