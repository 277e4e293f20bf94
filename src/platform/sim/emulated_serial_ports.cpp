/*
 * Joins the program to the modems on two ports by passing time-stamped bytes through a LineTiming
 * each way. Written bytes reach the modem with their arrival times; its output is queued in
 * received_ with the time each byte becomes readable. The reading calls first run the modem up to
 * now, then count only what has arrived. Both ports share received_ and openPort_, so one is open
 * at a time, and Open must come before reading or writing.
 */
#include "platform/sim/emulated_serial_ports.h"

#include <algorithm>

#include "base/failure.h"

namespace horodial::sim {

namespace {

constexpr std::uint8_t kSevenBits = 0x7F;

}  // namespace

EmulatedSerialPorts::EmulatedSerialPorts(const TimeSource& time, EmulatedPortSetup com1,
                                         EmulatedPortSetup com2)
    : time_(time) {
  const std::array<EmulatedPortSetup, 2> setups{com1, com2};
  for (std::size_t i = 0; i < setups.size(); ++i) {
    if (setups[i].modem && !setups[i].faults.Has(SimFault::kAbsentPort)) {
      stations_[i].emplace(setups[i]);
    }
  }
}

void EmulatedSerialPorts::Open(int port) {
  if (IsOpen()) RaiseFailure(failure::kFileAlreadyOpen);
  // The range check comes first because it guards the index into stations_.
  if (port < 1 || port > 2 || !stations_[port - 1]) RaiseFailure(failure::kDeviceUnavailable);
  openPort_ = port;
}

EmulatedSerialPorts::Station& EmulatedSerialPorts::OpenStation() {
  if (!IsOpen()) RaiseFailure(failure::kBadFileNumber);
  return *stations_[openPort_ - 1];
}

void EmulatedSerialPorts::Write(std::string_view bytes) {
  Station& station = OpenStation();
  const Delay now = time_.Now();
  for (char c : bytes) {
    // All bytes of one write are handed over at the same moment and toModem spaces them: on an
    // idle line the third arrives 25 ms after now.
    const Delay arrival = station.toModem.Send(now);
    station.modem.Receive(static_cast<std::uint8_t>(c) & kSevenBits, arrival);
  }
  TakeModemOutput(station);
}

void EmulatedSerialPorts::TakeModemOutput(Station& station) {
  for (const TimedByte& sent : station.modem.TakeOutput()) {
    received_.push_back(TimedByte{station.fromModem.Send(sent.at), sent.byte});
  }
}

void EmulatedSerialPorts::CatchUp(Station& station) {
  station.modem.RunUntil(time_.Now());
  TakeModemOutput(station);
}

std::size_t EmulatedSerialPorts::ReadableCount() const {
  const Delay now = time_.Now();
  // The binary search needs received_ in order of time, which holds because each Send on fromModem
  // ends later than the one before.
  const auto unread = std::partition_point(received_.begin(), received_.end(),
                                           [now](const TimedByte& b) { return b.at <= now; });
  return static_cast<std::size_t>(unread - received_.begin());
}

std::size_t EmulatedSerialPorts::CharsWaiting() {
  CatchUp(OpenStation());
  return ReadableCount();
}

std::uint8_t EmulatedSerialPorts::ReadChar() {
  CatchUp(OpenStation());
  if (ReadableCount() == 0) RaiseFailure(failure::kDeviceIoError);
  const std::uint8_t byte = received_.front().byte & kSevenBits;
  lastReadArrival_ = received_.front().at;
  received_.pop_front();
  return byte;
}

bool EmulatedSerialPorts::CarrierDetected() {
  if (!IsOpen()) return false;
  Station& station = OpenStation();
  CatchUp(station);
  return station.modem.CarrierAt(time_.Now());
}

Delay EmulatedSerialPorts::DtrChangeAt(const Station& station) const {
  return std::max(time_.Now(), station.toModem.IdleAt());
}

void EmulatedSerialPorts::SetDtr(bool on) {
  if (!IsOpen()) return;
  Station& station = OpenStation();
  station.modem.SetDtr(on, DtrChangeAt(station));
  TakeModemOutput(station);
}

Delay EmulatedSerialPorts::LastReadAge() const {
  if (!lastReadArrival_) return Delay::zero();
  // Counted from when the character became readable, not from when the program read it.
  return time_.Now() - *lastReadArrival_;
}

// What the program wrote still reaches the modem; DTR drops after it.
void EmulatedSerialPorts::Close() {
  if (!IsOpen()) return;
  Station& station = OpenStation();
  const Delay dtrDrop = DtrChangeAt(station);
  station.modem.DropDtr(dtrDrop);
  // The modem's output is taken before received_ is cleared, so it does not turn up after the next
  // Open. StopAt comes after it, to free the line of characters that had not begun by the drop.
  TakeModemOutput(station);
  station.fromModem.StopAt(dtrDrop);
  received_.clear();
  openPort_ = 0;
}

Delay EmulatedSerialPorts::NextArrivalIn() {
  if (!IsOpen()) return kNoDeadline;
  Station& station = OpenStation();
  CatchUp(station);
  const Delay now = time_.Now();
  // A character that is already readable has a time in the past, so its wait is raised to zero.
  if (!received_.empty()) return std::max(Delay{0}, received_.front().at - now);
  const std::optional<Delay> sent = station.modem.NextOutputAt();
  if (!sent) return kNoDeadline;
  return station.fromModem.ArrivalIfSentAt(*sent) - now;
}

}  // namespace horodial::sim
