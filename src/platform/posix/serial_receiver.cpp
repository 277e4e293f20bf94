#include "platform/posix/serial_receiver.h"

#include <poll.h>
#include <pthread.h>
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
  std::lock_guard lock(mutex_);
  chars_.clear();
  newProblem_.reset();
  standingProblem_.reset();
  readySignalled_ = false;
}

void SerialReceiver::Run() {
  std::array<pollfd, 3> fds{{{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}, {roomFd_, POLLIN, 0}}};
  for (;;) {
    // A full store leaves the device alone, hang-ups included, until the
    // program has taken some characters.
    fds[0].fd = Room() > 0 ? fd_ : -1;
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      Report(LineProblem(path_, errno), true);
      return;
    }
    if (fds[1].revents != 0) return;
    if (fds[2].revents != 0) Clear(roomFd_);
    if (fds[0].fd < 0) continue;
    if ((fds[0].revents & POLLIN) != 0) {
      if (!ReadAvailable()) return;
      continue;
    }
    // POLLHUP or POLLERR without data: the line hung up or the adapter went
    // away. Polling on would not sleep again.
    if (fds[0].revents != 0) {
      Report(GoneProblem(path_), true);
      return;
    }
  }
}

bool SerialReceiver::ReadAvailable() {
  // One read a wake-up, so a stop request is seen even while the far end
  // keeps sending; never more than the store has room for, so nothing
  // read is ever dropped (only this thread fills the store).
  std::array<std::uint8_t, 4096> chunk{};
  const std::size_t room = Room();
  const ssize_t got = ::read(fd_, chunk.data(), room < chunk.size() ? room : chunk.size());
  if (got > 0) {
    const std::chrono::steady_clock::time_point arrived = std::chrono::steady_clock::now();
    const auto count = static_cast<std::size_t>(got);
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
  if (errno == EINTR || errno == EAGAIN) return true;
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
