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
    kOnline,          // O O0 O1: back to data mode
    kReset,           // Z Z0: the rest of the line is not read
    kFactoryReset,    // &F &F0
    kDcdMode,         // &C0 &C1
    kDtrMode,         // &D0 to &D3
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

// A dial string read: what goes down the telephone line, in order, and what
// the modem waits for on the way.
struct HayesDial {
  std::string digits;              // 0-9, and * and # where dialled by tone
  int toneDigits = 0;              // digits dialled by tone
  int pulseDigits = 0;             // digits dialled by pulse
  int pulses = 0;                  // their pulses: the digit's value, ten for 0
  int pauses = 0;                  // ",": S8 seconds each
  int dialToneWaits = 0;           // "W": a second dial tone
  int quietAnswerWaits = 0;        // "@": silence after the far end answers
  int flashes = 0;                 // "!": the hook flashed
  bool tone = false;               // the method in force at the end (T or P)
  bool stayInCommandMode = false;  // ";" (the rest is not read)
  bool operator==(const HayesDial&) const = default;
};

// Digits, T and P (tone or pulse from there on), the modifiers , W @ ! ;
// and the blanks and - ( ) that only make a number readable; letters in
// either case. A pulse dial skips * and #. Nothing for any other character.
std::optional<HayesDial> ParseHayesDial(std::string_view text, bool tone);

}  // namespace horodial::sim
