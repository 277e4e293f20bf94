#pragma once
// Takes in everything the serial device receives, on a thread of its own,
// and stamps each character with its arrival on the steady clock, so the
// time of a character does not depend on when the program gets round to it.
// The program's thread takes the characters and the problems the reader
// met; a descriptor it can poll is readable while either waits. While the
// store is full the reader takes nothing more from the device: the kernel's
// buffer and the line's flow control hold the rest until there is room.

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
  // The number of characters the device has lost so far, or nothing where
  // it keeps no count; asked at the start and, where it gave a count, after
  // every read.
  using LossCount = std::function<std::optional<std::uint64_t>()>;

  SerialReceiver() = default;
  ~SerialReceiver() { Stop(); }
  SerialReceiver(const SerialReceiver&) = delete;
  SerialReceiver& operator=(const SerialReceiver&) = delete;

  // Starts reading the device (path for the problem texts), keeping up to
  // capacity characters unread. A loss the device counts is reported as an
  // overflow, once for each read after which the count has grown. 0, or the
  // errno that kept the reader from starting.
  int Start(
      int fd, std::string path, std::size_t capacity, ArrivalSink onArrival,
      LossCount losses = [] { return std::nullopt; });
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
  // The reads of one wake-up; false when the reading has ended.
  bool Wait(int watch);
  bool ReadAvailable(int watch);
  bool RoomAgain(int watch);
  // 0 or the errno of the change to the watch.
  int WatchLine(int watch, bool on);
  static int Watch(int watch, int fd, std::uint32_t events);
  std::size_t Room() const;
  void Keep(const std::uint8_t* bytes, std::size_t count,
            std::chrono::steady_clock::time_point arrived);
  void NoteLosses();
  void Report(SerialProblem problem, bool ends);
  void UpdateReady();

  int fd_ = -1;
  int readyFd_ = -1;
  int stopFd_ = -1;
  int roomFd_ = -1;  // readable once a full store has room again
  std::string path_;
  std::size_t capacity_ = 0;
  ArrivalSink onArrival_;
  LossCount losses_;
  std::optional<std::uint64_t> lost_;  // the device's count at the last look
  bool countsLosses_ = false;          // the device gave a count at the start
  // Reader thread only: what the last read and wake-up left to do.
  bool moreToRead_ = false;    // the read took all it asked for
  bool lineHungUp_ = false;    // read on until the hang-up reads as such
  bool watchingLine_ = false;  // the device is in the watch
  std::thread reader_;

  mutable std::mutex mutex_;  // guards what follows
  std::deque<StampedChar> chars_;
  std::optional<SerialProblem> newProblem_;
  std::optional<SerialProblem> standingProblem_;
  bool readySignalled_ = false;
};

}  // namespace horodial::posix
