#include "platform/posix/serial_receiver.h"

#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <utility>

namespace horodial::posix {

namespace {

constexpr std::uint8_t kSevenBits = 0x7F;

int NewEventFd() { return ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void Signal(int eventFd) {
  const std::uint64_t one = 1;
  (void)!::write(eventFd, &one, sizeof one);
}

void Clear(int eventFd) {
  std::uint64_t count = 0;
  (void)!::read(eventFd, &count, sizeof count);
}

// Where the device runs 8 bits (a pseudo-terminal, an adapter without a
// 7-bit mode) the parity bit arrives as bit 7.
void StripParity(std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) bytes[i] &= kSevenBits;
}

}  // namespace

int SerialReceiver::Start(int fd, std::string path, std::size_t capacity, ArrivalSink onArrival,
                          LossCount losses) {
  Stop();
  readyFd_ = NewEventFd();
  stopFd_ = NewEventFd();
  roomFd_ = NewEventFd();
  if (readyFd_ < 0 || stopFd_ < 0 || roomFd_ < 0) {
    const int error = errno;
    Stop();
    return error;
  }
  fd_ = fd;
  path_ = std::move(path);
  capacity_ = capacity;
  onArrival_ = std::move(onArrival);
  losses_ = std::move(losses);
  lost_ = losses_();
  countsLosses_ = lost_.has_value();
  // Signals are the program thread's business: the reader starts with all
  // of them blocked.
  sigset_t all;
  sigset_t before;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  int error = 0;
  try {
    reader_ = std::thread([this] { Run(); });
  } catch (const std::system_error& failed) {
    error = failed.code().value();
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (error != 0) Stop();
  return error;
}

void SerialReceiver::Stop() {
  if (reader_.joinable()) {
    Signal(stopFd_);
    reader_.join();
  }
  CloseFd(readyFd_);
  CloseFd(stopFd_);
  CloseFd(roomFd_);
  fd_ = -1;
  onArrival_ = nullptr;
  losses_ = nullptr;
  lost_.reset();
  countsLosses_ = false;
  moreToRead_ = false;
  lineHungUp_ = false;
  watchingLine_ = false;
  std::lock_guard lock(mutex_);
  chars_.clear();
  newProblem_.reset();
  standingProblem_.reset();
  readySignalled_ = false;
}

// The device is watched edge-triggered: epoll reports it once for each
// arrival and does not look at it again until the next one. A level
// watch (poll) looks again on every sleep, and on a tty that finds the
// kernel's hand-over of the character just read still running and waits
// for it: a second wake-up for the one character.
void SerialReceiver::Run() {
  const int watch = ::epoll_create1(EPOLL_CLOEXEC);
  int error = watch < 0 ? errno : 0;
  if (error == 0) error = Watch(watch, stopFd_, EPOLLIN);
  if (error == 0) error = Watch(watch, roomFd_, EPOLLIN);
  if (error == 0) error = WatchLine(watch, true);
  if (error != 0) Report(LineProblem(path_, error), true);
  while (error == 0 && Wait(watch)) {
  }
  if (watch >= 0) ::close(watch);
}

// False when the reading has ended.
bool SerialReceiver::Wait(int watch) {
  std::array<epoll_event, 3> events{};
  // After a read that took all it asked for, more may be there with no
  // new edge to say so: look without sleeping, then read again.
  const int got = ::epoll_wait(watch, events.data(), events.size(), moreToRead_ ? 0 : -1);
  if (got < 0) {
    if (errno == EINTR) return true;
    Report(LineProblem(path_, errno), true);
    return false;
  }
  std::uint32_t line = 0;
  for (int i = 0; i < got; ++i) {
    if (events[i].data.fd == stopFd_) return false;
    if (events[i].data.fd == roomFd_ && !RoomAgain(watch)) return false;
    if (events[i].data.fd == fd_) line = events[i].events;
  }
  // Data before a hang-up is read first; the end is then read as such.
  if ((line & (EPOLLHUP | EPOLLERR)) != 0) lineHungUp_ = true;
  if ((line & EPOLLIN) != 0 || moreToRead_) return ReadAvailable(watch);
  // A hang-up or error without data: the line hung up or the adapter went
  // away.
  if (line != 0) {
    Report(GoneProblem(path_), true);
    return false;
  }
  return true;
}

// A full store leaves the device alone, hang-ups included, until the
// program has taken some characters; watching it again reports at once
// what waits there.
bool SerialReceiver::RoomAgain(int watch) {
  Clear(roomFd_);
  if (watchingLine_ || Room() == 0) return true;
  if (const int error = WatchLine(watch, true); error != 0) {
    Report(LineProblem(path_, error), true);
    return false;
  }
  return true;
}

int SerialReceiver::WatchLine(int watch, bool on) {
  const int error = on ? Watch(watch, fd_, EPOLLIN | EPOLLET)
                       : (::epoll_ctl(watch, EPOLL_CTL_DEL, fd_, nullptr) == 0 ? 0 : errno);
  if (error == 0) watchingLine_ = on;
  return error;
}

int SerialReceiver::Watch(int watch, int fd, std::uint32_t events) {
  epoll_event event{};
  event.events = events;
  event.data.fd = fd;
  return ::epoll_ctl(watch, EPOLL_CTL_ADD, fd, &event) == 0 ? 0 : errno;
}

bool SerialReceiver::ReadAvailable(int watch) {
  // One read a wake-up, so a stop request is seen even while the far end
  // keeps sending; never more than the store has room for, so nothing
  // read is ever dropped (only this thread fills the store).
  std::array<std::uint8_t, 4096> chunk{};
  const std::size_t room = Room();
  const std::size_t asked = room < chunk.size() ? room : chunk.size();
  moreToRead_ = false;
  if (asked == 0) {
    WatchLine(watch, false);
    return true;
  }
  const ssize_t got = ::read(fd_, chunk.data(), asked);
  if (got > 0) {
    const std::chrono::steady_clock::time_point arrived = std::chrono::steady_clock::now();
    const auto count = static_cast<std::size_t>(got);
    moreToRead_ = count == asked || lineHungUp_;
    StripParity(chunk.data(), count);
    onArrival_(std::string_view(reinterpret_cast<const char*>(chunk.data()), count));
    // The loss is noted first: whoever takes these characters then sees
    // that some before them were lost.
    NoteLosses();
    Keep(chunk.data(), count, arrived);
    return true;
  }
  // With VMIN 1 an empty line reads as EAGAIN; 0 bytes is a hang-up.
  if (got == 0) {
    Report(GoneProblem(path_), true);
    return false;
  }
  if (errno == EAGAIN && lineHungUp_) {
    Report(GoneProblem(path_), true);
    return false;
  }
  if (errno == EAGAIN) return true;
  if (errno == EINTR) {
    moreToRead_ = true;
    return true;
  }
  Report(LineProblem(path_, errno), true);
  return false;
}

std::size_t SerialReceiver::Room() const {
  std::lock_guard lock(mutex_);
  return capacity_ - chars_.size();
}

void SerialReceiver::Keep(const std::uint8_t* bytes, std::size_t count,
                          std::chrono::steady_clock::time_point arrived) {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < count; ++i) chars_.push_back({bytes[i], arrived});
  UpdateReady();
}

// Characters the device lost before this program could read them are the
// overflow the program is told of.
void SerialReceiver::NoteLosses() {
  if (!countsLosses_) return;
  const std::optional<std::uint64_t> lost = losses_();
  const bool grown = lost && lost_ && *lost > *lost_;
  lost_ = lost;
  if (!grown) return;
  std::lock_guard lock(mutex_);
  if (!newProblem_) newProblem_ = OverflowProblem(path_);
  UpdateReady();
}

void SerialReceiver::Report(SerialProblem problem, bool ends) {
  std::lock_guard lock(mutex_);
  if (ends) standingProblem_ = problem;
  if (!newProblem_) newProblem_ = std::move(problem);
  UpdateReady();
}

void SerialReceiver::UpdateReady() {
  const bool ready = !chars_.empty() || newProblem_.has_value();
  if (ready && !readySignalled_) Signal(readyFd_);
  if (!ready && readySignalled_) Clear(readyFd_);
  readySignalled_ = ready;
}

bool SerialReceiver::Ready() const {
  std::lock_guard lock(mutex_);
  return readySignalled_;
}

std::size_t SerialReceiver::Waiting() const {
  std::lock_guard lock(mutex_);
  return chars_.size();
}

std::optional<StampedChar> SerialReceiver::Take() {
  std::lock_guard lock(mutex_);
  if (chars_.empty()) return std::nullopt;
  if (chars_.size() == capacity_) Signal(roomFd_);
  const StampedChar oldest = chars_.front();
  chars_.pop_front();
  UpdateReady();
  return oldest;
}

std::optional<SerialProblem> SerialReceiver::TakeNewProblem() {
  std::lock_guard lock(mutex_);
  std::optional<SerialProblem> problem = std::exchange(newProblem_, std::nullopt);
  UpdateReady();
  return problem;
}

std::optional<SerialProblem> SerialReceiver::StandingProblem() const {
  std::lock_guard lock(mutex_);
  return standingProblem_;
}

}  // namespace horodial::posix
