#include "platform/sim/hayes_responses.h"

#include <string>

#include "base/modem_results.h"

namespace horodial::sim {

namespace {

std::string CrLf(const HayesProfile& profile) {
  return {profile.carriageReturn(), profile.lineFeed()};
}

}  // namespace

// The enumeration runs in the order of the numeric codes; the texts are
// the ones the program reads.
int NumericCode(HayesResult result) { return static_cast<int>(result); }

std::string_view VerboseText(HayesResult result) { return ResultCodeText(NumericCode(result)); }

std::string FramedResult(HayesResult result, const HayesProfile& profile) {
  if (profile.quiet) return "";
  if (profile.verbose) return CrLf(profile) + std::string(VerboseText(result)) + CrLf(profile);
  return std::to_string(NumericCode(result)) + profile.carriageReturn();
}

std::string FramedInformation(std::string_view text, const HayesProfile& profile) {
  const std::string line = std::string(text) + CrLf(profile);
  return profile.verbose ? CrLf(profile) + line : line;
}

}  // namespace horodial::sim
