/*
 * Sets the receive-delay knobs that a tty's driver offers in sysfs to 1 and puts the old values
 * back later. Lower goes through the table of knobs and keeps the old value of those it changed;
 * Restore writes these back and empties the list. A knob that could not be lowered gives a notice
 * with the estimated delay instead, and one that is absent or already at 1 gives nothing.
 */
#include "platform/posix/serial_receive_latency.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/posix/serial_output_drain.h"

namespace horodial::posix {

namespace {

constexpr const char* kFastest = "1";
// A USB adapter's usual latency timer, in milliseconds.
constexpr int kUsualLatencyTimerMs = 16;
// A UART's FIFO hands characters below its trigger level over after four
// character times.
constexpr int kUartTimeoutChars = 4;

struct Setting {
  int error = 0;
  std::string value;
};

Setting ReadSetting(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {errno, ""};
  std::array<char, 64> text{};
  const ssize_t got = ::read(fd, text.data(), text.size());
  const int error = got < 0 ? errno : 0;
  ::close(fd);
  std::string value(text.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
  // Cuts at the first line feed, blank or NUL, so that a file holding 1 and a line feed compares
  // equal to kFastest.
  value.erase(std::find_if(value.begin(), value.end(),
                           [](char c) { return c == '\n' || c == ' ' || c == '\0'; }),
              value.end());
  return {error, value};
}

// 0, or the errno of the failed call. Never creates the file; truncating
// is what a shell's redirection does to a sysfs file too.
int WriteSetting(const std::string& file, const std::string& value) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return errno;
  const ssize_t put = ::write(fd, value.data(), value.size());
  const int error = put < 0 ? errno : 0;
  ::close(fd);
  return error;
}

// Four characters are 40 bits, about 33 ms at 1200 bit/s. The old value plays no part; the
// parameter is there to fit Knob's function pointer.
int UartLatencyMs(const std::string& /*before*/) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(SendingTime(kUartTimeoutChars))
          .count());
}

// atoi gives 0 for an empty or non-numeric text, as after a failed read, and the usual value then
// stands in.
int UsbLatencyMs(const std::string& before) {
  const int ms = std::atoi(before.c_str());
  return ms > 0 ? ms : kUsualLatencyTimerMs;
}

// Links are resolved because sysfs lists a tty by its kernel name; a path that does not resolve is
// used as given.
std::string TtyName(const std::string& devicePath) {
  char* resolved = ::realpath(devicePath.c_str(), nullptr);
  const std::string path = resolved != nullptr ? resolved : devicePath;
  std::free(resolved);
  return std::filesystem::path(path).filename().string();
}

struct Knob {
  const char* file;  // below the tty's sysfs folder
  const char* name;
  int (*latencyMs)(const std::string& before);
};

constexpr Knob kKnobs[] = {
    {"rx_trig_bytes", "rx_trig_bytes", UartLatencyMs},
    {"device/latency_timer", "latency_timer", UsbLatencyMs},
};

struct Lowering {
  std::optional<std::string> before;  // set when the knob was changed
  std::string notice;
};

Lowering LowerKnob(const Knob& knob, const std::string& file, const std::string& devicePath) {
  const Setting before = ReadSetting(file);
  // No such file: the driver has no such delay (a pseudo-terminal).
  if (before.error == ENOENT || before.error == ENOTDIR) return {};
  if (before.error == 0 && before.value == kFastest) return {};
  // A knob that cannot be read is not written either, since its old value could not be put back.
  const int error = before.error != 0 ? before.error : WriteSetting(file, kFastest);
  if (error == 0) return {before.value, ""};
  return {std::nullopt, devicePath + ": receive latency up to about " +
                            std::to_string(knob.latencyMs(before.value)) + " ms (could not lower " +
                            knob.name + ": " + std::strerror(error) + ")"};
}

}  // namespace

void ReceiveLatency::Lower(const std::string& devicePath) {
  const std::string ttyDir = sysfsRoot_ + "/class/tty/" + TtyName(devicePath) + "/";
  for (const Knob& knob : kKnobs) {
    const std::string file = ttyDir + knob.file;
    const Lowering lowering = LowerKnob(knob, file, devicePath);
    // A second Lower that finds the knob at 1 adds nothing, so the value from before the first
    // stays the one to restore.
    if (lowering.before) changed_.push_back({file, *lowering.before});
    if (!lowering.notice.empty()) Notice(lowering.notice);
  }
}

void ReceiveLatency::Restore() {
  // Newest first, so if a file was changed twice its oldest value is written last and stays.
  for (auto change = changed_.rbegin(); change != changed_.rend(); ++change) {
    WriteSetting(change->file, change->before);
  }
  changed_.clear();
}

void ReceiveLatency::Notice(const std::string& text) {
  if (std::find(notices_.begin(), notices_.end(), text) == notices_.end()) {
    notices_.push_back(text);
  }
}

}  // namespace horodial::posix
