#pragma once
// Takes in everything the serial device receives, on a thread of its own,
// and stamps each character with its arrival on the steady clock, so the
// time of a character does not depend on when the program gets round to it.
// The program's thread takes the characters and the problems the reader
// met; a descriptor it can poll is readable while either waits.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/posix/serial_problems.h"

namespace horodial::posix {

struct StampedChar {
  std::uint8_t value;  // 7 bits
  std::chrono::steady_clock::time_point arrived;
};

class SerialReceiver {
 public:
  // Sees the characters of each read as they arrive, 7-bit, on the reader
  // thread, before the program can take them.
  using ArrivalSink = std::function<void(std::string_view)>;

  SerialReceiver() = default;
  ~SerialReceiver() { Stop(); }
  SerialReceiver(const SerialReceiver&) = delete;
  SerialReceiver& operator=(const SerialReceiver&) = delete;

  // Starts reading the device (path for the problem texts). Characters kept
  // unread past capacity are dropped, the oldest kept, and an overflow is
  // reported. 0, or the errno that kept the reader from starting.
  int Start(int fd, std::string path, std::size_t capacity, ArrivalSink onArrival);
  // Ends the reader and forgets what it kept.
  void Stop();

  // Readable while characters wait or a problem is not yet taken; -1 while
  // stopped.
  int ReadyFd() const { return readyFd_; }
  // Characters waiting or a problem not yet taken, as ReadyFd tells.
  bool Ready() const;
  std::size_t Waiting() const;
  std::optional<StampedChar> Take();
  // A problem not yet taken, once.
  std::optional<SerialProblem> TakeNewProblem();
  // What ended the reading (the line gone, a read error), for as long as
  // the reader is stopped by it.
  std::optional<SerialProblem> StandingProblem() const;

 private:
  void Run();
  // False when the reading has ended.
  bool ReadAvailable();
  void Keep(const std::uint8_t* bytes, std::size_t count,
            std::chrono::steady_clock::time_point arrived);
  void Report(SerialProblem problem, bool ends);
  void UpdateReady();

  int fd_ = -1;
  int readyFd_ = -1;
  int stopFd_ = -1;
  std::string path_;
  std::size_t capacity_ = 0;
  ArrivalSink onArrival_;
  std::thread reader_;

  mutable std::mutex mutex_;  // guards what follows
  std::deque<StampedChar> chars_;
  std::optional<SerialProblem> newProblem_;
  std::optional<SerialProblem> standingProblem_;
  bool readySignalled_ = false;
  bool losing_ = false;  // the last read did not fit
};

}  // namespace horodial::posix
