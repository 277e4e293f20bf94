/*
 * Passes the program's line operations to the platform's serial port, with opening, sending and
 * reading run inside RunFailable. Text to send goes through one function that applies the
 * ASCII-mode rules and carries their column and carriage-return state from one send to the next;
 * opening the line resets that state. Closing records whether the call may still be up.
 */
#include "modem/serial_line.h"

#include <string>

#include "base/ascii_text.h"
#include "modem/arrival_stamp.h"
#include "modem/ascii_sending.h"
#include "modem/line_state.h"
#include "platform/serial_port.h"
#include "screen/showing.h"

namespace horodial {

namespace {

// The prefix must be in capitals, as only the text is converted: "com1:" matches "COM1:". A text
// shorter than the prefix simply does not match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return AsciiUpper(text.substr(0, prefix.size())) == prefix;
}

void Send(LineRun run, std::string_view text) {
  RunFailable(run, [&] {
    SerialLineState& line = run.line.serialLine;
    // The rules work on a copy that is stored only after the write, so a failed write leaves the
    // column as it was for another try.
    AsciiSendState state = line.sending;
    const std::string wire = AsciiModeBytes(text, state);
    run.console.platform.serial.Write(wire);
    line.sending = state;
  });
}

std::string UnknownPortMessage(std::string_view portName) {
  return "the settings file names the port " + QuotedText(portName) +
         ", which is not one this program knows (\"COM1:\", \"COM2:\" or a device path)";
}

}  // namespace

// Bytes a reader can tell apart: printable ASCII as it is, others in hex.
std::string QuotedText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (const char c : text) {
    // Made unsigned so that a byte of 128 or more cannot give a negative index. A carriage return,
    // 13, becomes \x0D: 13 >> 4 is 0 and 13 & 15 is 13.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127 && c != '"' && c != '\\') {
      quoted += c;
    } else {
      quoted += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
    }
  }
  return quoted + "\"";
}

bool IsDevicePath(std::string_view portName) { return portName.starts_with('/'); }

int PortNumberOf(std::string_view spec) {
  if (StartsWithNoCase(spec, "COM1:")) return 1;
  if (StartsWithNoCase(spec, "COM2:")) return 2;
  return 0;
}

void OpenLine(LineRun run, const std::string& portSpec) {
  RunFailable(run, [&] {
    const int port = PortNumberOf(portSpec);
    if (port != 0) {
      run.console.platform.serial.Open(port);
    } else if (IsDevicePath(run.settings.record.portName)) {
      // The path is taken from the settings because portSpec has the port options joined to its
      // end.
      run.console.platform.serial.OpenDevice(run.settings.record.portName);
    } else {
      run.console.endMessage = UnknownPortMessage(run.settings.record.portName);
      RaiseFailure(failure::kDeviceUnavailable);
    }
    run.line.serialLine.sending = AsciiSendState{};
  });
}

void SendLine(LineRun run, std::string_view text) { Send(run, std::string(text) + "\r\n"); }

void SendChars(LineRun run, std::string_view text) { Send(run, text); }

std::int32_t CharsWaiting(LineRun run) {
  std::int32_t waiting = 0;
  RunFailable(run, [&] {
    waiting = static_cast<std::int32_t>(run.console.platform.serial.CharsWaiting());
  });
  return waiting;
}

char ReadChar(LineRun run) {
  char c = 0;
  RunFailable(run, [&] { c = static_cast<char>(run.console.platform.serial.ReadChar()); });
  return c;
}

UtcInstant LastCharArrival(LineRun run) {
  Platform& platform = run.console.platform;
  return ArrivalOnTheClock([&] { return platform.serial.LastReadAge(); },
                           [&] { return platform.clock.Now(); });
}

bool CarrierDetected(LineRun run) { return run.console.platform.serial.CarrierDetected(); }

void CloseLine(LineRun run) {
  SerialPort& port = run.console.platform.serial;
  // A second close does nothing and leaves lineMayBeUp as the last hang-up set it.
  if (!port.IsOpen()) return;
  port.Close();
  // Asked after Close, since closing is what hangs up.
  run.line.serialLine.lineMayBeUp = port.LineMayBeUp();
  if (run.line.serialLine.lineMayBeUp) LogEvent(run, kLineMayBeUpEvent);
}

void CloseAllFiles(LineRun run) {
  run.settings.file.reset();
  CloseLine(run);
}

void SetReceiveHandling(LineState& line, bool on) { line.serialLine.receiveHandling = on; }

}  // namespace horodial
