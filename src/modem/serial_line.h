#pragma once
// The one serial channel as the program uses it. Every operation is one
// failable unit under the error trap.

#include <cstdint>
#include <string>
#include <string_view>

#include "modem/ascii_sending.h"

namespace horodial {

struct Program;

inline constexpr std::string_view kPortOptions = "1200,e,7,1,rs,cs,ds,asc";

struct SerialLineState {
  std::string portSpec;  // built by the link opening, reused by the trap
  AsciiSendState sending;
  bool receiveHandling = false;
};

// Port 2 for a port text (portSpec or portName) that starts "COM2:", port 1 for
// "COM1:", 0 for anything else (no such port).
int PortNumberOf(std::string_view spec);

void OpenLine(Program& program, const std::string& portSpec);
void SendLine(Program& program, std::string_view text);
void SendChars(Program& program, std::string_view text);
std::int32_t CharsWaiting(Program& program);
char ReadChar(Program& program);
bool CarrierDetected(Program& program);
void CloseLine(Program& program);
void SetReceiveHandling(Program& program, bool on);

}  // namespace horodial
