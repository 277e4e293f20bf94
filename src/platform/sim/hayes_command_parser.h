#pragma once
// Reads one Hayes command line: the text after "AT" up to the carriage
// return, any number of commands, spaces ignored, letters in either case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace horodial::sim {

struct HayesCommand {
  enum class Kind {
    kEcho,            // E0 E1
    kVerbose,         // V0 V1
    kQuiet,           // Q0 Q1
    kDuplex,          // F0 F1
    kSpeakerMode,     // M0 to M3
    kSpeakerLevel,    // L0 to L3
    kHangUp,          // H H0
    kReset,           // Z Z0: the rest of the line is not read
    kFactoryReset,    // &F &F0
    kIdentify,        // I I0 to I3
    kSetRegister,     // Sn=v
    kShowRegister,    // Sn?
    kSelectRegister,  // Sn
    kAnswer,          // A: the rest of the line is not read
    kDial,            // D: the rest of the line is the dial string
  };
  Kind kind = Kind::kEcho;
  int value = 0;     // the digit after the letter, or v of Sn=v
  int reg = -1;      // n of Sn; -1 for an S without a number (the selected one)
  std::string dial;  // the dial string of D, as typed
  bool operator==(const HayesCommand&) const = default;
};

using HayesCommandLine = std::vector<HayesCommand>;

// The commands in order, or nothing when any of them is unknown or out of
// range (the modem then answers ERROR and runs none of them).
std::optional<HayesCommandLine> ParseHayesLine(std::string_view body);

}  // namespace horodial::sim
