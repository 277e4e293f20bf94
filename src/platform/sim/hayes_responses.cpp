#include "platform/sim/hayes_responses.h"

#include <array>

namespace horodial::sim {

namespace {

struct ResultRow {
  HayesResult result;
  int code;
  std::string_view text;
};

constexpr std::array<ResultRow, 9> kResults{{
    {HayesResult::kOk, 0, "OK"},
    {HayesResult::kConnect, 1, "CONNECT"},
    {HayesResult::kRing, 2, "RING"},
    {HayesResult::kNoCarrier, 3, "NO CARRIER"},
    {HayesResult::kError, 4, "ERROR"},
    {HayesResult::kConnect1200, 5, "CONNECT 1200"},
    {HayesResult::kNoDialtone, 6, "NO DIALTONE"},
    {HayesResult::kBusy, 7, "BUSY"},
    {HayesResult::kNoAnswer, 8, "NO ANSWER"},
}};

constexpr bool RowsInEnumOrder() {
  for (std::size_t i = 0; i < kResults.size(); ++i) {
    if (static_cast<std::size_t>(kResults[i].result) != i) return false;
  }
  return true;
}
static_assert(RowsInEnumOrder(), "one row per result, in the order of the enumeration");

const ResultRow& RowOf(HayesResult result) { return kResults[static_cast<std::size_t>(result)]; }

std::string CrLf(const HayesProfile& profile) {
  return {profile.carriageReturn(), profile.lineFeed()};
}

}  // namespace

int NumericCode(HayesResult result) { return RowOf(result).code; }

std::string_view VerboseText(HayesResult result) { return RowOf(result).text; }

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
