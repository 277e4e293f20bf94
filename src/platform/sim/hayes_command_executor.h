#pragma once
// Runs the commands of one line on the modem's profile and says what the
// modem is to answer. Calls (D, A, O, H) are only reported: the modem
// places, resumes and ends them.

#include <string>

#include "platform/platform.h"
#include "platform/sim/hayes_command_parser.h"
#include "platform/sim/hayes_profile.h"

namespace horodial::sim {

struct HayesLineOutcome {
  enum class Call { kNone, kDial, kAnswer, kOnline };
  std::string information;  // framed texts (I, Sn?) to send before the result
  Delay delay{0};           // from the end of the line to the answer
  Call call = Call::kNone;
  std::string dial;     // the dial string of a kDial call
  bool hangUp = false;  // H, or Z: a call in progress ends first
};

// Z restores `stored`; &F the factory profile.
HayesLineOutcome ExecuteHayesLine(const HayesCommandLine& commands, HayesProfile& profile,
                                  const HayesProfile& stored);

}  // namespace horodial::sim
