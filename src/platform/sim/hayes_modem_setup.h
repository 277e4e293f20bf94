#pragma once
// How an emulated modem comes out of the box: the stored profile it starts
// with and that Z restores (echo, result codes, escape character, &C, &D,
// the dialling registers), and a command line it refuses with ERROR, as a
// modem of another make refuses a command it does not know.

#include <string>
#include <string_view>

#include "platform/sim/emulated_faults.h"
#include "platform/sim/hayes_profile.h"

namespace horodial::sim {

// An S2 above this disables the escape: the modem then ignores "+++".
inline constexpr int kHighestEscapeChar = 127;
inline constexpr std::uint8_t kNoEscapeChar = 200;

struct HayesModemSetup {
  HayesProfile stored;
  // The text after "AT" of a line answered ERROR (letters in either case);
  // empty: none.
  std::string refusedLine;
};

// The factory setup with what the faults put in the stored profile: &C0
// with dcd-forced.
HayesModemSetup SetupFor(FaultSet faults);
// Whether a modem refusing `refusedLine` refuses this line (both the text
// after "AT").
bool Refuses(std::string_view refusedLine, std::string_view body);

}  // namespace horodial::sim
