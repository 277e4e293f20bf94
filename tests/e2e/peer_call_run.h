#pragma once
// One unattended run of the built program without a terminal, COM1 on the
// pseudo-terminal peer, the carrier taken from the modem's result codes
// and a virtual clock that starts at the host's time: its log, its end,
// what the peer saw, and how the clock step it logged compares with the
// marks the peer wrote.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "piped_run.h"
#include "pty_peer.h"

namespace horodial::e2e {

// A log line: its time and its event.
struct TimedEvent {
  std::chrono::sys_time<std::chrono::milliseconds> at;
  std::string text;
};

struct PeerCallResult {
  PipedResult run;
  std::vector<TimedEvent> events;
  pty_peer::PeerLog peer;
};

// setUp: the modem set-up string of the settings file; arguments go
// before "A". During the run `during` is told the program's PID.
PeerCallResult RunAgainstPeer(pty_peer::PtyPeer& peer, const std::string& setUp,
                              const std::vector<std::string>& arguments, Millis deadline,
                              const std::function<void(pid_t)>& during = {});

// The first event holding the text, if any.
std::optional<TimedEvent> FindEvent(const std::vector<TimedEvent>& events, const std::string& text);
// The seconds of the first "clock stepped by +X.XXX s".
std::optional<double> LoggedStep(const std::vector<TimedEvent>& events);
// The step a mark written on time calls for, the announced second less the
// moment its asterisk was written, as the median over the marks that were
// due at their second and written then. Nothing without such a mark.
std::optional<double> StepOfTrueMarks(const pty_peer::PeerLog& log, std::chrono::seconds shift);

}  // namespace horodial::e2e
