#pragma once
// Reading the modem's answer to a command line: its echo where the modem
// echoes, then its result code. A modem without echo answers with the
// result code alone; the CR LF that opens a verbose result is passed over.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "modem/result_codes.h"

namespace horodial {

struct LineRun;

struct CommandAnswer {
  bool answered = false;              // a line came: the echo, or a result code
  bool echoed = false;                // the first line was no result code: the echo
  bool stopped = false;               // Esc was pressed during the read
  std::optional<ModemResult> result;  // the first line's, where it is one
};

// The first line of the answer to a command just sent, each read giving up
// after 3 seconds of silence; empty lines are passed over.
CommandAnswer ReadFirstAnswerLine(LineRun run);

// After the echo: the lines that follow, up to the modem's result code;
// nothing after silenceSeconds of silence or on Esc.
std::optional<ModemResult> ReadResultCode(LineRun run, std::int16_t silenceSeconds);

// Reads lines until one holds a result code of the wanted ones; false when
// none came within the seconds (other lines, the call's data among them,
// are passed over).
bool AwaitResultCode(LineRun run, std::initializer_list<ModemResult> wanted, std::int16_t seconds);

// The echo setting a command line leaves the modem in, where it sets one
// (E0 or E, E1); the options after a dial command are not looked at.
std::optional<bool> EchoSetBy(std::string_view command);

// A reply line from the modem, for the log of a --verbose run.
void LogReply(LineRun run, std::string_view reply);

}  // namespace horodial
