#pragma once
// The far end of the serial line for the terminal benchmark, on the master
// of a pseudo-terminal pair: a responder that answers command lines with
// OK, and varied 60-character lines sent paced or in one burst while the
// program's terminal output is read.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>

#include "pty_screen.h"

namespace horodial::bench {

inline constexpr int kCharsPerSecond = 120;
inline constexpr int kLineLength = 60;

// Answers every command line the program sends with OK, until stopped.
class Responder {
 public:
  explicit Responder(int masterFd) : fd_(masterFd), thread_([this] { Run(); }) {}
  ~Responder() { Stop(); }
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;
  void Stop();

 private:
  void Run();

  int fd_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Line n: 58 characters that differ from line to line, then CR LF.
std::string Line(int n);

// Each character at its own moment, kCharsPerSecond of them a second for
// the period, the terminal's output read meanwhile; the number sent.
std::size_t SendPaced(e2e::PtyScreen& pty, int fd, std::chrono::milliseconds period);

// Writes all the bytes, reading the terminal's output while the line's
// buffer is full.
void WriteAll(int fd, std::string_view bytes, e2e::PtyScreen& pty);

}  // namespace horodial::bench
