#pragma once
// Lines for the system log, sent as the C library's syslog sends them (a
// datagram on the log socket) but to a socket a test can name.

#include <chrono>
#include <string>
#include <string_view>

namespace horodial::posix {

inline constexpr int kLogWarning = 4;
inline constexpr int kLogNotice = 5;

// "<29>Dec 21 05:07:01 horodial[1234]: text": the daemon facility and the
// severity, the local time, the ident and the process; the text's control
// characters made visible.
std::string SyslogDatagram(int severity, std::string_view ident, int pid, std::string_view text,
                           std::chrono::system_clock::time_point when);

class SystemLog {
 public:
  explicit SystemLog(std::string socketPath = "/dev/log", std::string ident = "horodial")
      : socketPath_(std::move(socketPath)), ident_(std::move(ident)) {}
  // Best effort: a machine without a log daemon loses the line.
  void Send(int severity, std::string_view text) const;

 private:
  std::string socketPath_;
  std::string ident_;
};

}  // namespace horodial::posix
