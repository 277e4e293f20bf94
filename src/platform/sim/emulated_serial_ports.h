#pragma once
// The serial ports of the simulated machine: ports 1 and 2, each empty or
// with an emulated modem on it, joined to it by a line that carries 120
// characters a second each way; in a call, what the far end sends crosses
// that line too. Everything runs lazily: what should have happened by the
// time source's Now() happens when the program next asks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/serial_port.h"
#include "platform/sim/emulated_faults.h"
#include "platform/sim/emulated_line_timing.h"
#include "platform/sim/hayes_modem.h"
#include "platform/sim/time_source.h"

namespace horodial::sim {

// What is on one port. A modem with the absent-port fault counts as none.
// The network is what the modem's telephone line leads to (it must outlive
// the ports); without one no call is ever answered.
struct EmulatedPortSetup {
  bool modem = false;
  FaultSet faults;
  const TelephoneNetwork* network = nullptr;

  static EmulatedPortSetup Empty() { return {}; }
  static EmulatedPortSetup Modem(FaultSet faults = {}, const TelephoneNetwork* network = nullptr) {
    return {true, faults, network};
  }
};

class EmulatedSerialPorts final : public SerialPort {
 public:
  EmulatedSerialPorts(const TimeSource& time, EmulatedPortSetup com1,
                      EmulatedPortSetup com2 = EmulatedPortSetup::Empty());
  EmulatedSerialPorts(const EmulatedSerialPorts&) = delete;
  EmulatedSerialPorts& operator=(const EmulatedSerialPorts&) = delete;

  void Open(int port) override;
  bool IsOpen() const override { return openPort_ != 0; }
  void Write(std::string_view bytes) override;
  std::size_t CharsWaiting() override;
  std::uint8_t ReadChar() override;
  bool CarrierDetected() override;
  void Close() override;
  bool HasDtr() const override { return true; }
  // What was written still reaches the modem first; nothing when closed.
  void SetDtr(bool on) override;
  Delay LastReadAge() const override;
  Delay NextArrivalIn() override;

 private:
  // A modem and the wire to it, one timing for each direction. The modem
  // keeps its settings while the port is closed.
  struct Station {
    explicit Station(const EmulatedPortSetup& setup) : modem(setup.faults, setup.network) {}
    HayesModem modem;
    LineTiming toModem;
    LineTiming fromModem;
  };

  Station& OpenStation();  // raises 52 when no line is open
  void CatchUp(Station& station);
  void TakeModemOutput(Station& station);
  std::size_t ReadableCount() const;
  // When a change of DTR reaches the modem: after what was written.
  Delay DtrChangeAt(const Station& station) const;

  const TimeSource& time_;
  std::array<std::optional<Station>, 2> stations_;
  int openPort_ = 0;
  std::deque<TimedByte> received_;  // each with the time it becomes readable
  std::optional<Delay> lastReadArrival_;
};

}  // namespace horodial::sim
