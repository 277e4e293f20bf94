/*
 * Gives failure numbers their standard texts and throws them as Failure objects that carry a
 * source position.
 */
#include "base/failure.h"

#include <array>
#include <utility>

namespace horodial {

namespace {

constexpr std::array<std::pair<FailureNumber, std::string_view>, 20> kTexts{{
    {5, "Illegal function call"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {39, "No case matched the selection"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {64, "Bad file name"},
    {68, "Device unavailable"},
    {69, "Communication-buffer overflow"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {74, "Rename across disks"},
    {75, "Path/File access error"},
    {76, "Path not found"},
}};

}  // namespace

std::string_view FailureText(FailureNumber number) {
  // A number without a row, such as 100 for a modem silent at dialling, falls through to the
  // generic text.
  for (const auto& [n, text] : kTexts) {
    if (n == number) return text;
  }
  return "Unprintable error";
}

// The header's default arguments are evaluated at the call, so file and line name the raising
// code, not this function.
void RaiseFailure(FailureNumber number, const char* file, int line) {
  throw Failure{number, SourcePosition{file, line}};
}

}  // namespace horodial
