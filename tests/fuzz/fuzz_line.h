#pragma once
// What a fuzz input makes of a serial line: its bytes arrive one after the
// other at 1200 bit/s, a byte with the high bit set (the line is 7-bit)
// standing for a pause of that many times 50 ms instead. The endless line
// repeats the script for ever, so that a reader which never ends shows as
// one; the scripted one plays it once.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_port.h"
#include "platform/sim/scripted_serial_port.h"
#include "platform/sim/time_source.h"

namespace horodial::fuzz {

inline constexpr Delay kCharTime{1'000'000'000 / 120};
inline constexpr Delay kPauseUnit = std::chrono::milliseconds(50);

// The characters of the script with the moment each arrives, from 0.
struct LineScript {
  std::vector<std::pair<Delay, char>> arrivals;
  Delay length{0};  // of one pass, pauses included

  explicit LineScript(std::string_view bytes) {
    for (const char byte : bytes) {
      const auto value = static_cast<std::uint8_t>(byte);
      if (value & 0x80) {
        length += kPauseUnit * (value & 0x7F);
        continue;
      }
      length += kCharTime;
      arrivals.emplace_back(length, static_cast<char>(value));
    }
  }
};

inline void PlayOnce(const LineScript& script, sim::ScriptedSerialPort& line) {
  for (const auto& [at, c] : script.arrivals) line.Arrive(std::string(1, c), at);
}

// The script played again and again from time 0, the carrier up all the
// while the line is open.
class EndlessLine final : public SerialPort {
 public:
  EndlessLine(const sim::TimeSource& time, LineScript script)
      : time_(time), script_(std::move(script)) {}

  void Open(int /*port*/) override { open_ = true; }
  bool IsOpen() const override { return open_; }
  void Write(std::string_view bytes) override { sent_ += bytes; }
  std::size_t CharsWaiting() override { return open_ ? ArrivedBy(time_.Now()) - read_ : 0; }
  std::uint8_t ReadChar() override {
    if (CharsWaiting() == 0) return 0;
    lastArrival_ = ArrivalOf(read_);
    return static_cast<std::uint8_t>(script_.arrivals[read_++ % Count()].second);
  }
  bool CarrierDetected() override { return open_; }
  void Close() override { open_ = false; }
  Delay LastReadAge() const override { return time_.Now() - lastArrival_; }
  Delay NextArrivalIn() override {
    if (!open_ || Count() == 0) return kNoDeadline;
    if (CharsWaiting() > 0) return Delay{0};
    return ArrivalOf(read_) - time_.Now();
  }

  const std::string& Sent() const { return sent_; }
  std::size_t Read() const { return read_; }

 private:
  std::size_t Count() const { return script_.arrivals.size(); }
  Delay ArrivalOf(std::size_t k) const {
    return script_.length * static_cast<std::int64_t>(k / Count()) +
           script_.arrivals[k % Count()].first;
  }
  // How many characters have arrived by `now`, counted from the first pass.
  std::size_t ArrivedBy(Delay now) const {
    if (Count() == 0 || now < Delay{0}) return 0;
    const auto passes = static_cast<std::size_t>(now / script_.length);
    const Delay into = now - script_.length * static_cast<std::int64_t>(passes);
    const auto within =
        std::upper_bound(script_.arrivals.begin(), script_.arrivals.end(), into,
                         [](Delay t, const std::pair<Delay, char>& a) { return t < a.first; });
    return passes * Count() + static_cast<std::size_t>(within - script_.arrivals.begin());
  }

  const sim::TimeSource& time_;
  LineScript script_;
  bool open_ = false;
  std::size_t read_ = 0;
  Delay lastArrival_{0};
  std::string sent_;
};

}  // namespace horodial::fuzz
