#include "platform/posix/tone_console.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/posix/tone_fd.h"

namespace horodial::posix {

namespace {

constexpr double kConsoleTimerHz = 1193180.0;
constexpr long kMaxField = 0xFFFF;

class ConsoleTone final : public ToneDevice {
 public:
  explicit ConsoleTone(ToneFd fd) : fd_(std::move(fd)) {}
  ~ConsoleTone() override { Stop(); }

  void Start(double frequencyHz, Delay length) override {
    const auto argument = ConsoleToneArgument(frequencyHz, length);
    if (!argument) {
      Stop();
      return;
    }
    ::ioctl(fd_.Get(), KDMKTONE, *argument);
  }
  void Stop() override { ::ioctl(fd_.Get(), KIOCSOUND, 0); }
  std::string_view Name() const override { return "console"; }

 private:
  ToneFd fd_;
};

// A descriptor of its own for the console, so closing it never closes the
// program's standard streams.
ToneFd ConsoleFd() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO}) {
    if (IsToneConsole(fd)) return ToneFd(::fcntl(fd, F_DUPFD_CLOEXEC, 3));
  }
  ToneFd tty(::open("/dev/tty", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (tty.IsOpen() && IsToneConsole(tty.Get())) return tty;
  return ToneFd();
}

}  // namespace

std::optional<unsigned long> ConsoleToneArgument(double frequencyHz, Delay length) {
  if (!(frequencyHz > 0) || length <= Delay::zero()) return std::nullopt;
  const double exactDivisor = kConsoleTimerHz / frequencyHz;
  if (!(exactDivisor < kMaxField + 0.5)) return std::nullopt;  // also catches NaN
  const long divisor = std::lround(exactDivisor);
  if (divisor < 1) return std::nullopt;
  const double ms = std::chrono::duration<double, std::milli>(length).count();
  const long lengthMs =
      std::clamp(std::lround(std::min(ms, static_cast<double>(kMaxField))), 1L, kMaxField);
  return (static_cast<unsigned long>(lengthMs) << 16) | static_cast<unsigned long>(divisor);
}

bool IsToneConsole(int fd) {
  int mode = 0;
  // KDGETMODE answers only on a virtual console; KIOCSOUND is refused unless
  // it is this process's own terminal or the process may configure terminals.
  return ::ioctl(fd, KDGETMODE, &mode) == 0 && ::ioctl(fd, KIOCSOUND, 0) == 0;
}

std::unique_ptr<ToneDevice> OpenConsoleTone() {
  ToneFd fd = ConsoleFd();
  if (!fd.IsOpen()) return nullptr;
  return std::make_unique<ConsoleTone>(std::move(fd));
}

}  // namespace horodial::posix
