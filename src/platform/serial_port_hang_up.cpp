#include <algorithm>
#include <optional>
#include <string>

#include "platform/modem_hang_up.h"
#include "platform/serial_port.h"

namespace horodial {

namespace {

// The hang-up's steps on any port, waiting through the program's waiter.
class WaitedSteps final : public HangUpSteps {
 public:
  WaitedSteps(SerialPort& port, Waiter& waiter, DosClock& clock, const SerialPort::HeardLine& heard)
      : port_(port), waiter_(waiter), clock_(clock), heard_(heard) {}

  void Send(std::string_view text) override { port_.Write(text); }
  void Pause(Delay delay) override { waiter_.Sleep(delay); }
  void SetDtr(bool on) override { port_.SetDtr(on); }

  bool AwaitAnswer(std::span<const ModemResult> wanted, Delay limit) override {
    const UtcInstant end = clock_.Now() + limit;
    std::string line;
    for (;;) {
      while (port_.CharsWaiting() != 0) {
        const char c = static_cast<char>(port_.ReadChar());
        if (c == '\n') continue;
        if (c != '\r') {
          line += c;
        } else if (Heard(line, wanted)) {
          return true;
        }
      }
      const Delay left = end - clock_.Now();
      if (left <= Delay::zero()) {
        if (!line.empty()) heard_(line);  // a line cut short is still told
        return false;
      }
      waiter_.Wait(left, WakeOn::Line);
    }
  }

 private:
  // Tells a complete line and starts the next; true when it holds a wanted
  // result code.
  bool Heard(std::string& line, std::span<const ModemResult> wanted) {
    if (line.empty()) return false;
    heard_(line);
    const std::optional<ModemResult> result = ResultCodeOf(line);
    line.clear();
    return result && std::find(wanted.begin(), wanted.end(), *result) != wanted.end();
  }

  SerialPort& port_;
  Waiter& waiter_;
  DosClock& clock_;
  const SerialPort::HeardLine& heard_;
};

}  // namespace

bool SerialPort::HangUp(Waiter& waiter, DosClock& clock, const HeardLine& heard) {
  WaitedSteps steps(*this, waiter, clock, heard);
  return HangUpCall(steps, HasDtr(), kHangUpTimings);
}

}  // namespace horodial
