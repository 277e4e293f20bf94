#pragma once
// The one serial channel as the program uses it. Every operation is one
// failable unit under the error trap.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace horodial {

struct LineRun;
struct LineState;

inline constexpr std::string_view kPortOptions = "1200,e,7,1,rs,cs,ds,asc";

// Port 2 for a port text (portSpec or portName) that starts "COM2:", port 1 for
// "COM1:", 0 for anything else (no such port).
int PortNumberOf(std::string_view spec);
// Whether the settings' port names a device by its path ("/dev/ttyUSB0")
// rather than "COM1:" or "COM2:".
bool IsDevicePath(std::string_view portName);

// Bytes a reader can tell apart, in double quotes: printable ASCII as it
// is, others in hex ("ATZ\x0D").
std::string QuotedText(std::string_view text);

void OpenLine(LineRun run, const std::string& portSpec);
void SendLine(LineRun run, std::string_view text);
void SendChars(LineRun run, std::string_view text);
std::int32_t CharsWaiting(LineRun run);
char ReadChar(LineRun run);
// When the character last read arrived at the port, on the computer's clock.
UtcInstant LastCharArrival(LineRun run);
bool CarrierDetected(LineRun run);
// Closes the line, which hangs up; where the modem did not answer the
// hang-up the log says so and the line state keeps it.
void CloseLine(LineRun run);
// The settings file and the serial line; closing the line hangs up.
void CloseAllFiles(LineRun run);
inline constexpr std::string_view kLineMayBeUpEvent =
    "the line may still be up: the modem answered neither its escape nor ATH";
// Switches the running of the terminal's receive handler on or off.
void SetReceiveHandling(LineState& line, bool on);

}  // namespace horodial
