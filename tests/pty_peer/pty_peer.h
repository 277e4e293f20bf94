#pragma once
// The simulated world's Hayes modem, with its time service behind it, on
// the master side of a pseudo-terminal pair whose slave the program opens
// as its serial port. A thread of its own runs them on the host's time:
// what the computer writes reaches the modem at the pace of a 1200 bit/s
// line, and what the modem sends is written to the master at the moment
// each character would arrive on such a line.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mark_record.h"
#include "peer_profile.h"
#include "peer_time.h"
#include "platform/sim/emulated_line_timing.h"
#include "platform/sim/hayes_modem.h"
#include "platform/sim/time_source.h"
#include "pty_delivery.h"
#include "pty_pair.h"
#include "shaping_network.h"

namespace horodial::pty_peer {

// What the peer has seen and done so far.
struct PeerLog {
  bool callUp = false;    // a call is connected, in data or online command mode
  bool dataMode = false;  // and what the computer sends goes to the far end
  int connections = 0;    // calls the service answered
  std::string received;   // from the computer, 7-bit
  std::vector<MarkRecord> marks;
};

class PtyPeer {
 public:
  explicit PtyPeer(PeerProfile profile = {});
  ~PtyPeer();
  PtyPeer(const PtyPeer&) = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  const std::string& SlavePath() const { return pair_.SlavePath(); }
  PeerLog Log() const;
  // Sleeps until the log satisfies the condition or the time is up.
  bool WaitFor(const std::function<bool(const PeerLog&)>& condition, Nanos timeout) const;

 private:
  void Run();
  std::optional<Delay> NextWakeAt(Delay now) const;
  void TakeModemOutput();
  std::size_t WriteToMaster(std::string_view bytes) const;
  void ReadFromMaster();
  PeerLog LogLocked() const;

  PtyPair pair_;
  PeerProfile profile_;
  sim::RealTimeSource time_;
  WallTime hostStart_;
  ShapingNetwork network_;
  sim::HayesModem modem_;
  sim::LineTiming toModem_;
  sim::LineTiming fromModem_;
  PtyDelivery delivery_;
  std::string received_;
  bool outputBlocked_ = false;  // the slave's input is full
  int stopFd_ = -1;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::thread thread_;
};

}  // namespace horodial::pty_peer
