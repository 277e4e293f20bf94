/*
 * Builds the modem's starting setup from the chosen faults and matches command lines against the
 * refused one.
 */
#include "platform/sim/hayes_modem_setup.h"

#include "base/ascii_text.h"

namespace horodial::sim {

HayesModemSetup SetupFor(FaultSet faults) {
  HayesModemSetup setup;
  setup.stored.dcdAlwaysOn = faults.Has(SimFault::kDcdForced);
  return setup;
}

bool Refuses(std::string_view refusedLine, std::string_view body) {
  // Without the empty test, a bare "AT" would equal an empty refusedLine and be refused.
  return !refusedLine.empty() && AsciiUpper(body) == AsciiUpper(refusedLine);
}

}  // namespace horodial::sim
