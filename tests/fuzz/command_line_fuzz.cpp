// Fuzz target: any arguments (the input split at NUL bytes), read as the
// command line, with and without privileges from the program's file. A
// message says the argument with its control characters made visible; a
// line without one holds only what it may; and a privileged run never
// keeps what would let its caller choose the time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/privilege_refusal.h"

namespace {

using namespace horodial;

constexpr std::size_t kMostArguments = 24;

std::vector<std::string> ArgumentsOf(std::string_view bytes) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start <= bytes.size() && arguments.size() < kMostArguments) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    arguments.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

// Every device a serial port but those under /tmp, which others may write.
DeviceCheck CheckDevice(const std::string& path) {
  return DeviceCheck{path.starts_with("/tmp/") ? DeviceKind::kReplaceable : DeviceKind::kSerialPort,
                     path};
}

bool Visible(const std::string& text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

void CheckKept(const CommandLine& line) {
  const std::string tail = NormaliseCommandTail(line.tail);
  for (const char c : tail) {
    if (c != 'A' && c != 'R' && c != '/' && c != ' ') __builtin_trap();
  }
  if (line.marks < 1 || line.marks > 9 || line.lineDelayMs < -1 || line.maxStepSeconds < 0) {
    __builtin_trap();
  }
}

void CheckPrivileged(const CommandLine& line) {
  const CommandLine defaults;
  if (line.lineDelayMs > kPrivilegedLineDelayLimitMs) __builtin_trap();
  if (line.maxStepSeconds == 0 || line.maxStepSeconds > kPrivilegedMaxStepSeconds) __builtin_trap();
  if (line.lockDir != defaults.lockDir || !line.directory.empty()) __builtin_trap();
  if (!line.settingsFile.empty()) __builtin_trap();
  if (line.simulate && UsesSystemClock(line)) __builtin_trap();
  if (!line.simulate && (line.com1.starts_with("/tmp/") || line.com2.starts_with("/tmp/"))) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> arguments =
      ArgumentsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const bool privileged : {false, true}) {
    const PrivilegeSeam seam{privileged ? +[] { return true; } : +[] { return false; },
                             CheckDevice};
    const CommandLine line = ReadCommandLine(arguments, seam);
    if (!Visible(line.error)) __builtin_trap();
    if (!line.error.empty()) continue;
    CheckKept(line);
    if (privileged) CheckPrivileged(line);
  }
  return 0;
}
