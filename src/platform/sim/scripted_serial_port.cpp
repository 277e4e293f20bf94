/*
 * Simulates a serial port in virtual time. Write records what is sent and schedules the echo and
 * the answers; bytes then pass from scheduled_, sorted by arrival time, to waiting_ whenever a
 * reading method calls TakeArrived. Carrier is kept as a time, carrierAt_, which dialling sets and
 * a hang-up puts back to kNoDeadline.
 */
#include "platform/sim/scripted_serial_port.h"

#include <algorithm>
#include <utility>

#include "base/failure.h"

namespace horodial::sim {

namespace {

// Integer division gives 8333 microseconds: 120 characters a second, or 1200 bit/s at ten bits a
// character.
constexpr Delay kCharacterTime = std::chrono::microseconds(1'000'000 / 120);

}  // namespace

void ScriptedSerialPort::Open(int port) {
  if (IsOpen()) RaiseFailure(failure::kFileAlreadyOpen);
  if (port < 1 || port > 2 || !present_[port]) RaiseFailure(failure::kDeviceUnavailable);
  openPort_ = port;
  ++opens_;
}

void ScriptedSerialPort::Write(std::string_view bytes) {
  if (!IsOpen()) RaiseFailure(failure::kBadFileNumber);
  sent_ += bytes;
  if (bytes.starts_with("ATD")) {
    ++dials_;
    if (carrierDelay_ != kNoDeadline) carrierAt_ = time_.Now() + carrierDelay_;
  }
  if (bytes.starts_with("ATH")) carrierAt_ = kNoDeadline;
  if (echo_) ArriveAtLineSpeed(bytes, time_.Now());
  // All matching answers are scheduled, not just the first, and replies that overlap each other or
  // the echo interleave by time.
  for (const Answer& answer : answers_) {
    if (bytes.starts_with(answer.sent)) ArriveAtLineSpeed(answer.reply, time_.Now() + answer.after);
  }
}

void ScriptedSerialPort::AnswerTo(std::string sent, std::string reply, Delay after) {
  answers_.push_back(Answer{std::move(sent), std::move(reply), after});
}

bool ScriptedSerialPort::CarrierDetected() { return IsOpen() && time_.Now() >= carrierAt_; }

void ScriptedSerialPort::TakeArrived() {
  while (!scheduled_.empty() && scheduled_.front().at <= time_.Now()) {
    if (IsOpen()) waiting_.push_back(scheduled_.front());
    scheduled_.pop_front();
  }
}

std::size_t ScriptedSerialPort::CharsWaiting() {
  if (!IsOpen()) RaiseFailure(failure::kBadFileNumber);
  TakeArrived();
  return waiting_.size();
}

std::uint8_t ScriptedSerialPort::ReadChar() {
  if (!IsOpen()) RaiseFailure(failure::kBadFileNumber);
  TakeArrived();
  if (waiting_.empty()) RaiseFailure(failure::kDeviceIoError);
  const Arrival oldest = waiting_.front();
  waiting_.pop_front();
  // The arrival time, not the time of reading, so LastReadAge counts from when the byte came in,
  // however late it is read.
  lastReadAt_ = oldest.at;
  // The top bit is dropped, so 0xC1 reads as 0x41.
  return static_cast<std::uint8_t>(oldest.byte) & 0x7F;
}

void ScriptedSerialPort::SetDtr(bool on) {
  if (on || !IsOpen()) return;
  ++dtrDrops_;
  carrierAt_ = kNoDeadline;
}

void ScriptedSerialPort::Close() {
  // Must precede clearing openPort_, because CarrierDetected is false on a closed port.
  leftUp_ = keepsCalls_ && CarrierDetected();
  openPort_ = 0;
  if (!keepsCalls_) carrierAt_ = kNoDeadline;
  waiting_.clear();
}

Delay ScriptedSerialPort::NextArrivalIn() {
  if (!IsOpen()) return kNoDeadline;
  TakeArrived();
  if (!waiting_.empty()) return Delay{0};
  if (scheduled_.empty()) return kNoDeadline;
  return scheduled_.front().at - time_.Now();
}

void ScriptedSerialPort::Arrive(std::string_view bytes, Delay at) {
  for (char c : bytes) {
    // Bytes due at the same time keep their order, which a string arriving all at once depends on.
    const auto later = std::upper_bound(scheduled_.begin(), scheduled_.end(), at,
                                        [](Delay t, const Arrival& a) { return t < a.at; });
    scheduled_.insert(later, Arrival{at, c});
  }
}

void ScriptedSerialPort::ArriveAtLineSpeed(std::string_view bytes, Delay start) {
  Delay at = start;
  for (char c : bytes) {
    // The first byte also takes a character time: from start 0, three bytes arrive at 8333, 16666
    // and 24999 microseconds.
    at += kCharacterTime;
    Arrive(std::string_view(&c, 1), at);
  }
}

void ScriptedSerialPort::SetPresent(int port, bool present) {
  if (port >= 1 && port <= 2) present_[port] = present;
}

}  // namespace horodial::sim
