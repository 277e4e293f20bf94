#pragma once
// Numbered failures. Every layer that meets a failure throws one; RunFailable
// (failure_handler.h) hands it to the error trap, and the main sequence
// catches what goes on up.

#include <cstdint>
#include <string_view>

namespace horodial {

using FailureNumber = std::int16_t;
using StepNumber = std::int16_t;

namespace failure {
inline constexpr FailureNumber kIllegalFunctionCall = 5;
inline constexpr FailureNumber kDeviceTimeout = 24;
inline constexpr FailureNumber kDeviceFault = 25;
inline constexpr FailureNumber kNoCaseMatched = 39;
inline constexpr FailureNumber kBadFileNumber = 52;
inline constexpr FailureNumber kFileNotFound = 53;
inline constexpr FailureNumber kFileAlreadyOpen = 55;
inline constexpr FailureNumber kDeviceIoError = 57;
inline constexpr FailureNumber kFileAlreadyExists = 58;
inline constexpr FailureNumber kDiskFull = 61;
inline constexpr FailureNumber kInputPastEnd = 62;
inline constexpr FailureNumber kBadFileName = 64;
inline constexpr FailureNumber kDeviceUnavailable = 68;
inline constexpr FailureNumber kBufferOverflow = 69;
inline constexpr FailureNumber kPermissionDenied = 70;
inline constexpr FailureNumber kDiskNotReady = 71;
inline constexpr FailureNumber kDiskMediaError = 72;
inline constexpr FailureNumber kRenameAcrossDisks = 74;
inline constexpr FailureNumber kPathFileAccessError = 75;
inline constexpr FailureNumber kPathNotFound = 76;
inline constexpr FailureNumber kModemSilentAtDial = 100;
}  // namespace failure

// The standard text of a failure number; "Unprintable error" for a number
// without a text of its own.
std::string_view FailureText(FailureNumber number);

// Where in the code a failure was raised, for the fatal report.
struct SourcePosition {
  const char* file = "";
  int line = 0;
};

struct Failure {
  FailureNumber number;
  SourcePosition where;
};

// Raises a numbered failure. The step number in force travels with the
// program state, not with the failure.
[[noreturn]] void RaiseFailure(FailureNumber number, const char* file = __builtin_FILE(),
                               int line = __builtin_LINE());

}  // namespace horodial
