// Fuzz target: any bytes arriving on the line while the terminal is open,
// taken in pieces as the terminal's loop takes them. The terminal cursor
// must stay in the window, and the capture must hold exactly the kept
// characters, a carriage return ending each line with CR LF, up to the
// buffer's 1000 lines.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sim/sim_world.h"
#include "support/call_setup.h"
#include "support/line_pieces.h"
#include "terminal/terminal_receive.h"

namespace {

using namespace horodial;

constexpr int kWindowBottom = 24;

// What capture must hold: the line is 7-bit; line feeds and backspaces are
// not captured, nor anything outside the set of kept characters.
std::string ExpectedCapture(std::string_view received, const std::string& kept) {
  std::string capture;
  for (const char byte : received) {
    const char c = static_cast<char>(byte & 0x7F);
    if (c == '\n' || c == '\b' || kept.find(c) == std::string::npos) continue;
    capture += c;
    if (c == '\r') capture += '\n';
  }
  return capture;
}

// The first `lines` lines of the capture, each with its CR LF.
std::string FirstLines(const std::string& capture, std::int16_t lines) {
  std::size_t end = 0;
  for (std::int16_t i = 0; i < lines; ++i) end = capture.find("\r\n", end) + 2;
  return capture.substr(0, end);
}

void Check(const TerminalState& terminal, const std::string& expected) {
  if (terminal.terminalRow < 1 || terminal.terminalRow > kWindowBottom) __builtin_trap();
  if (terminal.terminalColumn < 1 || terminal.terminalColumn > 80) __builtin_trap();
  const std::int16_t lines = terminal.captureLines;
  if (lines < 0 || lines > kCaptureCapacity) __builtin_trap();
  std::string held;
  for (std::int16_t i = 0; i < lines; ++i) {
    const std::string& line = terminal.captureBuffer[static_cast<std::size_t>(i)];
    if (line.find('\r') != line.size() - 2 || !line.ends_with("\r\n")) __builtin_trap();
    held += line;
  }
  if (terminal.capturePartial.find('\r') != std::string::npos) __builtin_trap();
  if (lines == kCaptureCapacity) {
    // Full: capture went off at the thousandth line.
    if (terminal.captureOn != kFalse || !terminal.capturePartial.empty()) __builtin_trap();
    if (held != FirstLines(expected, lines)) __builtin_trap();
  } else if (held + terminal.capturePartial != expected) {
    __builtin_trap();
  }
}

}  // namespace

// The first byte sets the size of the pieces the rest arrives in.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] % 64 + 1;
  const std::string_view received(reinterpret_cast<const char*>(data) + 1, size - 1);
  sim::SimWorld world;
  Platform platform(world.platform());
  testing::LinePieces run(platform);
  TerminalState terminal;
  testing::SetUpForCall(run, world.scriptedSerial);
  run.console.screen.SetWindow(1, kWindowBottom);
  terminal.terminalRow = kWindowBottom;
  terminal.terminalColumn = 1;
  terminal.captureOn = kTrue;
  for (std::size_t at = 0; at < received.size(); at += piece) {
    world.scriptedSerial.Arrive(received.substr(at, piece), world.time.Now());
    run.console.screen.MoveTo(terminal.terminalRow, terminal.terminalColumn);
    TerminalReceive(run.With(terminal));
  }
  Check(terminal, ExpectedCapture(received, run.settings.record.editCharSet));
  return 0;
}
