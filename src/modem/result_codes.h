#pragma once
// The modem's result codes as the program reads them: the shared list and
// its classification (base/modem_results.h), and what a code means for a
// call being placed.

#include "base/modem_results.h"

namespace horodial {

// A result that says the dial will not connect: BUSY, NO DIALTONE,
// NO ANSWER, NO CARRIER, or ERROR (a dial command the modem refused).
bool EndsTheDial(ModemResult result);

}  // namespace horodial
