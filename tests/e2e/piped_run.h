#pragma once
// The program started without a terminal, as cron or a timer starts it:
// standard input from /dev/null, standard output and error into pipes.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pty_screen.h"

namespace horodial::e2e {

struct PipedResult {
  std::string out;
  std::string err;
  std::optional<int> exitCode;  // empty: killed by a signal, or still running at the deadline
  std::optional<int> killedBy;  // the signal that ended it, if one did before the deadline
};

// In a forked child: changes to the directory and runs the command there
// (status 126 or 127 when it cannot), with the settings folders of a run
// there and the NAME=value entries of environment added.
[[noreturn]] void ExecIn(const std::vector<std::string>& command, const std::string& directory,
                         const std::vector<std::string>& environment = {});

// Runs the command in the directory and collects its output until it ends
// or the deadline passes (then it is killed). started, if given, is told
// the child's PID as soon as it runs, before any output is read.
// prepareOut, if given, sees the write end of standard output's pipe
// before the child starts (to change its flags or fill it). environment:
// NAME=value entries added to the child's, after its settings folders.
PipedResult RunPiped(const std::vector<std::string>& command, const std::string& directory,
                     Millis deadline, const std::function<void(pid_t)>& started = {},
                     const std::function<void(int)>& prepareOut = {},
                     const std::vector<std::string>& environment = {});

// Standard output read as the log a run without a terminal writes: each
// line the UTC time to the millisecond, "2026-01-02T03:04:05.678Z", a space
// and the event.
struct RunLog {
  std::vector<std::string> events;     // the lines in that form, without their time
  std::vector<std::string> malformed;  // the lines that are not
};
RunLog ReadLog(const std::string& out);

}  // namespace horodial::e2e
