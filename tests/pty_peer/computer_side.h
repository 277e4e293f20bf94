#pragma once
// The test as the computer on the slave side of the modem's pair: what it
// sends, and every character it reads with the moment it arrived.

#include <string>
#include <string_view>
#include <vector>

#include "peer_time.h"

namespace horodial::pty_peer::testing {

struct Arrival {
  char ch;
  WallTime at;
};

class ComputerSide {
 public:
  explicit ComputerSide(const std::string& slavePath);
  ~ComputerSide();
  ComputerSide(const ComputerSide&) = delete;
  ComputerSide& operator=(const ComputerSide&) = delete;

  void Send(std::string_view bytes) const;
  // Reads until what arrived since the last call ends in the text, or the
  // time is up; returns it.
  std::string ReadUntil(std::string_view text, Nanos timeout);
  // Everything read so far.
  const std::vector<Arrival>& Arrivals() const { return arrivals_; }

 private:
  int fd_ = -1;
  std::size_t taken_ = 0;  // arrivals already returned by ReadUntil
  std::vector<Arrival> arrivals_;
};

}  // namespace horodial::pty_peer::testing
