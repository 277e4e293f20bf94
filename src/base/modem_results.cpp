#include "base/modem_results.h"

#include <array>
#include <string>

#include "base/ascii_text.h"

namespace horodial {

namespace {

struct ResultRow {
  ModemResult result;
  int number;  // the V0 code
  std::string_view text;
};

constexpr std::array<ResultRow, 9> kResults{{
    {ModemResult::kOk, 0, "OK"},
    {ModemResult::kConnect, 1, "CONNECT"},
    {ModemResult::kRing, 2, "RING"},
    {ModemResult::kNoCarrier, 3, "NO CARRIER"},
    {ModemResult::kError, 4, "ERROR"},
    {ModemResult::kConnect, 5, "CONNECT 1200"},
    {ModemResult::kNoDialtone, 6, "NO DIALTONE"},
    {ModemResult::kBusy, 7, "BUSY"},
    {ModemResult::kNoAnswer, 8, "NO ANSWER"},
}};

// Above 8 the numeric codes are the CONNECT speeds (10 CONNECT 2400, 12
// CONNECT 9600, ...) up to 39; from 40 on modems report the carrier, the
// compression and the protocol, which are no results.
constexpr int kLastConnectSpeed = 39;
constexpr std::size_t kLongestNumber = 3;

// Another way some modems spell a code.
constexpr std::string_view kNoDialToneSpaced = "NO DIAL TONE";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::optional<ModemResult> NumericResult(std::string_view digits) {
  int number = 0;
  for (const char c : digits) number = number * 10 + (c - '0');
  for (const ResultRow& row : kResults) {
    if (row.number == number) return row.result;
  }
  if (number <= kLastConnectSpeed) return ModemResult::kConnect;
  return std::nullopt;
}

// The code opens the line as a word of its own: "CONNECT 1200/ARQ" is a
// connect, "CONNECTED" is not.
bool OpensWith(std::string_view upper, std::string_view code) {
  return upper.starts_with(code) && (upper.size() == code.size() || !IsLetter(upper[code.size()]));
}

std::optional<ModemResult> TextualResult(std::string_view line) {
  const std::string upper = AsciiUpper(line);
  if (OpensWith(upper, kNoDialToneSpaced)) return ModemResult::kNoDialtone;
  for (const ResultRow& row : kResults) {
    if (OpensWith(upper, row.text)) return row.result;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ModemResult> ResultCodeOf(std::string_view reply) {
  const std::string_view line = Trimmed(reply);
  if (line.empty()) return std::nullopt;
  bool digits = true;
  for (const char c : line) digits = digits && AsciiDigit(c);
  if (!digits) return TextualResult(line);
  if (line.size() > kLongestNumber) return std::nullopt;
  return NumericResult(line);
}

std::string_view ResultCodeText(int number) {
  for (const ResultRow& row : kResults) {
    if (row.number == number) return row.text;
  }
  return "";
}

std::string_view ResultText(ModemResult result) {
  for (const ResultRow& row : kResults) {
    if (row.result == result) return row.text;
  }
  return "";
}

}  // namespace horodial
