#pragma once
// The settings of the emulated modem that commands change: the one-digit
// options and the S registers. A default-built profile is the factory one
// (&F); the modem keeps a stored profile of its own that Z restores.

#include <array>
#include <chrono>
#include <cstdint>

#include "platform/platform.h"

namespace horodial::sim {

inline constexpr int kRegisterCount = 28;  // S0 to S27
using HayesRegisters = std::array<std::uint8_t, kRegisterCount>;

constexpr HayesRegisters FactoryRegisters() {
  HayesRegisters s{};
  s[0] = 0;    // rings before answering (0: never)
  s[2] = 43;   // escape character '+'
  s[3] = 13;   // carriage return: ends a command line and results
  s[4] = 10;   // line feed in results
  s[5] = 8;    // backspace: edits the command line
  s[6] = 2;    // seconds to wait for a dial tone
  s[7] = 50;   // seconds to wait for a carrier after dialling
  s[8] = 2;    // seconds of a comma in a dial string
  s[9] = 6;    // tenths of a second of carrier before it counts
  s[10] = 14;  // tenths of a second of lost carrier before hanging up
  s[11] = 95;  // milliseconds of a touch tone, and of the gap after it
  s[12] = 50;  // fiftieths of a second of escape guard time
  return s;
}

struct HayesProfile {
  bool echo = true;           // E1
  bool verbose = true;        // V1
  bool quiet = false;         // Q0
  int duplex = 1;             // F1
  int speakerMode = 1;        // M1
  int speakerLevel = 2;       // L2
  bool toneDialling = false;  // the method of the last T or P dialled; pulse at first
  bool dcdAlwaysOn = false;   // &C0; &C1 (false): DCD follows the carrier
  int dtrMode = 2;            // &D0 ignore DTR, &D1 command mode, &D2 hang up, &D3 reset
  HayesRegisters registers = FactoryRegisters();
  int selectedRegister = 0;  // the register of an S without a number

  char carriageReturn() const { return static_cast<char>(registers[3]); }
  char lineFeed() const { return static_cast<char>(registers[4]); }
  char backspace() const { return static_cast<char>(registers[5]); }
  char escapeChar() const { return static_cast<char>(registers[2]); }
  // An S2 above 127 matches no character: the escape is disabled.
  bool escapeEnabled() const { return registers[2] <= 127; }
  // S12 is in fiftieths of a second.
  Delay escapeGuard() const { return std::chrono::milliseconds(20 * registers[12]); }
};

}  // namespace horodial::sim
