/*
 * Sorts result codes by whether they end a dial; with no default in the switch, a compiler can
 * warn of an unlisted code.
 */
#include "modem/result_codes.h"

namespace horodial {

bool EndsTheDial(ModemResult result) {
  switch (result) {
    case ModemResult::kNoCarrier:
    case ModemResult::kError:
    case ModemResult::kNoDialtone:
    case ModemResult::kBusy:
    case ModemResult::kNoAnswer:
      return true;
    case ModemResult::kOk:
    case ModemResult::kConnect:
    case ModemResult::kRing:
      break;
  }
  return false;
}

}  // namespace horodial
