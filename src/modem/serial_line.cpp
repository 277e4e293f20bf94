#include "modem/serial_line.h"

#include <string>

#include "base/ascii_text.h"
#include "modem/ascii_sending.h"
#include "modem/line_context.h"
#include "platform/serial_port.h"
#include "screen/showing.h"

namespace horodial {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return AsciiUpper(text.substr(0, prefix.size())) == prefix;
}

void Send(LineContext& program, std::string_view text) {
  RunFailable(program, [&] {
    SerialLineState& line = program.serialLine;
    AsciiSendState state = line.sending;
    const std::string wire = AsciiModeBytes(text, state);
    program.platform.serial.Write(wire);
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

void OpenLine(LineContext& program, const std::string& portSpec) {
  RunFailable(program, [&] {
    const int port = PortNumberOf(portSpec);
    if (port != 0) {
      program.platform.serial.Open(port);
    } else if (IsDevicePath(program.settings.portName)) {
      program.platform.serial.OpenDevice(program.settings.portName);
    } else {
      program.endMessage = UnknownPortMessage(program.settings.portName);
      RaiseFailure(failure::kDeviceUnavailable);
    }
    program.serialLine.sending = AsciiSendState{};
  });
}

void SendLine(LineContext& program, std::string_view text) {
  Send(program, std::string(text) + "\r\n");
}

void SendChars(LineContext& program, std::string_view text) { Send(program, text); }

std::int32_t CharsWaiting(LineContext& program) {
  std::int32_t waiting = 0;
  RunFailable(program,
              [&] { waiting = static_cast<std::int32_t>(program.platform.serial.CharsWaiting()); });
  return waiting;
}

char ReadChar(LineContext& program) {
  char c = 0;
  RunFailable(program, [&] { c = static_cast<char>(program.platform.serial.ReadChar()); });
  return c;
}

UtcInstant LastCharArrival(LineContext& program) {
  return program.platform.clock.Now() - program.platform.serial.LastReadAge();
}

bool CarrierDetected(LineContext& program) { return program.platform.serial.CarrierDetected(); }

void CloseLine(LineContext& program) {
  SerialPort& port = program.platform.serial;
  if (!port.IsOpen()) return;
  port.Close();
  program.serialLine.lineMayBeUp = port.LineMayBeUp();
  if (program.serialLine.lineMayBeUp) LogEvent(program, kLineMayBeUpEvent);
}

void SetReceiveHandling(LineContext& program, bool on) { program.serialLine.receiveHandling = on; }

}  // namespace horodial
