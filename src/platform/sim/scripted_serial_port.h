#pragma once
// A serial line whose far end follows a script: bytes that arrive at given
// times, and a record of everything sent. For tests of the program's own
// reading and sending rules.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_port.h"
#include "platform/sim/time_source.h"

namespace horodial::sim {

class ScriptedSerialPort final : public SerialPort {
 public:
  explicit ScriptedSerialPort(const TimeSource& time) : time_(time) {}

  void Open(int port) override;
  bool IsOpen() const override { return openPort_ != 0; }
  void Write(std::string_view bytes) override;
  std::size_t CharsWaiting() override;
  std::uint8_t ReadChar() override;
  bool CarrierDetected() override;
  void Close() override;
  Delay NextArrivalIn() override;
  // Dropping DTR ends a call: the carrier goes.
  void SetDtr(bool on) override;
  bool HasDtr() const override { return hasDtr_; }
  // A line without DTR (a three-wire cable): an "ATH" line ends a call.
  void WithoutDtr() { hasDtr_ = false; }
  // Closing leaves a call up, as a modem does that ignores the hang-up;
  // the port then says so.
  void KeepCallsOnClose() { keepsCalls_ = true; }
  bool LineMayBeUp() const override { return leftUp_; }
  Delay LastReadAge() const override { return time_.Now() - lastReadAt_; }

  // The bytes arrive at this time (time since the world began).
  void Arrive(std::string_view bytes, Delay at);
  // Each byte at its own time from the start, spaced as on a 1200 bit/s line.
  void ArriveAtLineSpeed(std::string_view bytes, Delay start);
  // Carrier comes up this long after the next dial command (a line that
  // starts "ATD"); by default it never does.
  void CarrierAfterDial(Delay delay) { carrierDelay_ = delay; }
  // Each write that starts with `sent` is answered: the reply arrives at
  // line speed, `after` later.
  void AnswerTo(std::string sent, std::string reply, Delay after);
  // What is sent comes back as a modem's echo would, at line speed.
  void EchoWrites() { echo_ = true; }
  int DialCount() const { return dials_; }
  void SetPresent(int port, bool present);

  const std::string& Sent() const { return sent_; }
  int OpenPort() const { return openPort_; }
  int OpenCount() const { return opens_; }
  int DtrDrops() const { return dtrDrops_; }

 private:
  struct Answer {
    std::string sent;
    std::string reply;
    Delay after;
  };
  struct Arrival {
    Delay at;
    char byte;
  };
  void TakeArrived();

  const TimeSource& time_;
  std::deque<Arrival> scheduled_;
  std::deque<Arrival> waiting_;
  Delay lastReadAt_{0};
  int dtrDrops_ = 0;
  bool hasDtr_ = true;
  bool keepsCalls_ = false;
  bool leftUp_ = false;
  std::string sent_;
  std::vector<Answer> answers_;
  bool present_[3] = {false, true, true};
  bool echo_ = false;
  Delay carrierDelay_ = kNoDeadline;
  Delay carrierAt_ = kNoDeadline;
  int dials_ = 0;
  int openPort_ = 0;
  int opens_ = 0;
};

}  // namespace horodial::sim
