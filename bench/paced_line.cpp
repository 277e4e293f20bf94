/*
 * Feeds a program through the master of its serial line: a thread of its own answers carriage
 * returns, while the sending functions run on the caller's thread. Whenever those wait, they read
 * the program's screen output.
 */
#include "paced_line.h"

#include <poll.h>
#include <unistd.h>

namespace horodial::bench {

using Millis = std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

void Responder::Stop() {
  // Run sees the flag after at most one 50 ms poll. The joinable test lets the destructor call
  // this again after an explicit Stop.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void Responder::Run() {
  char buffer[256];
  while (!stop_) {
    pollfd fds{fd_, POLLIN, 0};
    if (poll(&fds, 1, 50) <= 0) continue;
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] == '\r') (void)!write(fd_, "\r\nOK\r\n", 6);
    }
  }
}

std::string Line(int n) {
  static const std::string kWords =
      "time signal UTC mark seconds modem carrier line offset day year ";
  std::string text = std::to_string(n) + " ";
  for (std::size_t i = static_cast<std::size_t>(n) * 7; text.size() < kLineLength - 2; ++i) {
    text += kWords[i % kWords.size()];
  }
  return text + "\r\n";
}

void WriteAll(int fd, std::string_view bytes, e2e::PtyScreen& pty) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    } else {
      pty.ReadFor(Millis{1});  // the slave's input is full: let the program read
    }
  }
}

std::size_t SendPaced(e2e::PtyScreen& pty, int fd, Millis period) {
  const auto start = Clock::now();
  const auto gap = std::chrono::nanoseconds(1'000'000'000 / kCharsPerSecond);
  std::size_t sent = 0;
  // Checked only between lines, so a line once begun is sent whole.
  for (int n = 0; Clock::now() - start < period; ++n) {
    for (char c : Line(n)) {
      // Counted from the start, not from the last character, so delays do not add up: character
      // 120 is due after about 1 s.
      const auto due = start + gap * static_cast<long long>(sent);
      const auto wait = std::chrono::ceil<Millis>(due - Clock::now());
      if (wait > Millis::zero()) pty.ReadFor(wait);
      WriteAll(fd, std::string_view(&c, 1), pty);
      ++sent;
    }
  }
  pty.ReadFor(Millis{300});
  return sent;
}

}  // namespace horodial::bench
