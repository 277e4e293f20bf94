#pragma once
// How long the driver holds received characters back before handing them
// over: a UART waits for its FIFO trigger level or four character times, a
// USB adapter for its latency timer. Where the driver lets this program,
// both go to their fastest while the port is open and back afterwards;
// where it does not, the user is told once what delay to expect.

#include <string>
#include <utility>
#include <vector>

namespace horodial::posix {

class ReceiveLatency {
 public:
  // sysfsRoot: where sysfs is mounted ("/sys").
  explicit ReceiveLatency(std::string sysfsRoot) : sysfsRoot_(std::move(sysfsRoot)) {}
  ~ReceiveLatency() { Restore(); }
  ReceiveLatency(const ReceiveLatency&) = delete;
  ReceiveLatency& operator=(const ReceiveLatency&) = delete;

  // The open device at devicePath; links are followed to the tty's name.
  void Lower(const std::string& devicePath);
  // Puts back what Lower changed.
  void Restore();
  // Sentences for the user, each once.
  const std::vector<std::string>& Notices() const { return notices_; }

 private:
  struct Changed {
    std::string file;
    std::string before;
  };

  void Notice(const std::string& text);

  std::string sysfsRoot_;
  std::vector<Changed> changed_;
  std::vector<std::string> notices_;
};

}  // namespace horodial::posix
