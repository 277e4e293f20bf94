#pragma once
// The modem's behaviour, without any I/O: characters from the computer come
// in with their arrival times, and what the modem answers goes to a paced
// output. In command mode it echoes and answers each line with OK; a dial
// connects after a delay to a time line that sends, every second, a
// time-signal line and the on-time mark whose carriage return goes out at
// the announced second. A control-D gets a goodbye and the end of the call;
// the guarded "+++" escape returns to command mode, where ATH ends the call.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "paced_output.h"
#include "peer_time.h"

namespace horodial::pty_peer {

struct ScriptOptions {
  // The service's UTC less the host's.
  std::chrono::seconds shift{0};
  Nanos dialDelay = std::chrono::seconds(2);
  // From CONNECT to the sign-on, and to the earliest time-signal line.
  Nanos signOnDelay = std::chrono::milliseconds(500);
  Nanos firstSignalDelay = std::chrono::milliseconds(2500);
};

enum class ModemMode { kCommand, kDialling, kData, kClosing, kOnlineCommand };

// One on-time mark: the second it announces, when its carriage return was
// due on the host's clock and when it was written.
struct MarkRecord {
  std::chrono::sys_seconds announced;
  WallTime due;
  std::optional<WallTime> written;
};

class HayesScript {
 public:
  HayesScript(ScriptOptions options, PacedOutput& output) : options_(options), out_(output) {}

  void Receive(char ch, WallTime at);
  // Does what has fallen due: the connection, the time line, hang-ups.
  void RunUntil(WallTime now);
  std::optional<WallTime> NextEventAt() const;

  ModemMode Mode() const { return mode_; }
  const std::vector<MarkRecord>& Marks() const { return marks_; }
  // The character tagged for a mark was written at `at`.
  void MarkWritten(int tag, WallTime at) { marks_.at(static_cast<std::size_t>(tag)).written = at; }
  int Connections() const { return connections_; }

 private:
  void TakeCommandChar(char ch, WallTime at);
  void RunLine(const std::string& body, WallTime at);
  void TakeDataChar(char ch, WallTime at);
  void Connect(WallTime at);
  void EndCall(WallTime at, bool sayNoCarrier);
  WallTime BurstStart(std::chrono::sys_seconds second) const;
  std::chrono::sys_seconds FirstSecondFrom(WallTime earliest) const;
  void QueueBurst();
  std::optional<WallTime> DataEventAt() const;

  ScriptOptions options_;
  PacedOutput& out_;
  ModemMode mode_ = ModemMode::kCommand;
  std::string line_;
  std::optional<WallTime> connectAt_;
  std::optional<WallTime> signOnAt_;
  std::optional<WallTime> noCarrierAt_;
  std::chrono::sys_seconds nextSecond_{};
  // The escape: the plus signs so far, the last character's arrival, and
  // when the guard after the third ends.
  int pluses_ = 0;
  WallTime lastArrival_{};
  std::optional<WallTime> escapeAt_;
  std::vector<MarkRecord> marks_;
  int connections_ = 0;
};

}  // namespace horodial::pty_peer
