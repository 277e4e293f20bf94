#pragma once
// A caller for the tests of the time service: the emulated serial ports
// with a modem wired to the service, in virtual time. It takes every
// received character at the exact moment it arrives (time jumps straight
// to each arrival) and looks at the carrier at least every few
// milliseconds in between.

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "hayes_test_constants.h"
#include "platform/sim/emulated_serial_ports.h"
#include "platform/sim/sim_utc.h"
#include "platform/sim/time_service.h"
#include "platform/sim/virtual_time.h"

namespace horodial::sim::testing {

inline constexpr Delay kCarrierLook = std::chrono::milliseconds(5);

// A received line: its characters without the carriage return (line feeds
// dropped), and when that carriage return arrived.
struct ReceivedLine {
  std::string text;
  Delay endedAt;
};

struct CarrierChange {
  Delay seenAt;  // within kCarrierLook after the change
  bool up;
};

inline UtcTime Utc(int year, int month, int day, int hour, int minute, int second,
                   std::chrono::nanoseconds extra = {}) {
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{year}, std::chrono::month(month),
                            std::chrono::day(day)};
  return UtcTime{sys_days{date} + hours{hour} + minutes{minute} + seconds{second} + extra};
}

class TestCaller {
 public:
  explicit TestCaller(FaultSet faults = {}, UtcTime utcStart = Utc(1989, 7, 4, 2, 30, 0),
                      const TimeServiceNumbers& numbers = {std::string(hayes_test::kTimeNumber),
                                                           std::string(hayes_test::kInfoNumber),
                                                           std::string(hayes_test::kActsNumber)},
                      CircuitDelay circuit = {})
      : utc(time, utcStart),
        service(utc, numbers, faults, circuit),
        ports(time, EmulatedPortSetup::Modem(faults, &service)) {
    ports.Open(1);
  }

  Delay Now() const { return time.Now(); }
  void Write(std::string_view bytes) { ports.Write(bytes); }
  // Dials the way the program does: "ATDT1555" and the number.
  void Dial(std::string_view number) { Write("ATDT1555" + std::string(number) + "\r"); }

  // Takes what arrives until `until`.
  void RunUntil(Delay until) {
    while (time.Now() < until) {
      const Delay next = ports.NextArrivalIn();
      time.Advance(std::min({next, kCarrierLook, until - time.Now()}));
      while (ports.CharsWaiting() > 0) {
        received.push_back(Char{time.Now(), static_cast<char>(ports.ReadChar())});
        const char c = received.back().c;
        if (echoMarks && (c == '*' || c == '#')) Write(std::string(1, c));
      }
      LookAtCarrier();
    }
  }
  void RunFor(Delay span) { RunUntil(time.Now() + span); }

  // Runs until the carrier has come (true) or `limit` has passed.
  bool RunUntilCarrier(Delay limit = std::chrono::seconds(70)) {
    const Delay until = time.Now() + limit;
    while (!carrier_ && time.Now() < until) RunUntil(time.Now() + kCarrierLook);
    return carrier_;
  }

  std::string Text() const {
    std::string text;
    for (const Char& c : received) text += c.c;
    return text;
  }
  std::vector<ReceivedLine> Lines() const {
    std::vector<ReceivedLine> lines;
    std::string text;
    for (const Char& c : received) {
      if (c.c == '\r') {
        lines.push_back(ReceivedLine{text, c.at});
        text.clear();
      } else if (c.c != '\n') {
        text += c.c;
      }
    }
    return lines;
  }
  // Forgets what has been received so far.
  void Forget() { received.clear(); }

  // Sends each on-time mark back as it arrives, as a caller of the ACTS
  // line does to have the line measured.
  bool echoMarks = false;
  VirtualTime time;
  WorldUtc utc;
  TimeService service;
  EmulatedSerialPorts ports;
  std::vector<CarrierChange> carrierChanges;

 private:
  struct Char {
    Delay at;
    char c;
  };
  void LookAtCarrier() {
    const bool up = ports.CarrierDetected();
    if (up != carrier_) carrierChanges.push_back(CarrierChange{time.Now(), up});
    carrier_ = up;
  }

  std::vector<Char> received;
  bool carrier_ = false;
};

}  // namespace horodial::sim::testing
