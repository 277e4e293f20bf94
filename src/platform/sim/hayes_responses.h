#pragma once
// What the emulated modem sends back: result codes and information texts,
// framed by the profile in force (verbose or numeric, S3 and S4, quiet).

#include <string>
#include <string_view>

#include "platform/sim/hayes_profile.h"

namespace horodial::sim {

// Numeric codes: OK 0, CONNECT 1, RING 2, NO CARRIER 3, ERROR 4,
// CONNECT 1200 5, NO DIALTONE 6, BUSY 7, NO ANSWER 8.
enum class HayesResult {
  kOk = 0,
  kConnect = 1,
  kRing = 2,
  kNoCarrier = 3,
  kError = 4,
  kConnect1200 = 5,
  kNoDialtone = 6,
  kBusy = 7,
  kNoAnswer = 8,
};

int NumericCode(HayesResult result);
std::string_view VerboseText(HayesResult result);

// Verbose: CR LF text CR LF. Numeric: the code then CR. Nothing when quiet.
std::string FramedResult(HayesResult result, const HayesProfile& profile);
// Verbose: CR LF text CR LF. Numeric: text CR LF. Shown even when quiet.
std::string FramedInformation(std::string_view text, const HayesProfile& profile);

}  // namespace horodial::sim
