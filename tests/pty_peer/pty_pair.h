#pragma once
// A new pseudo-terminal pair: the master for the modem, the slave's path
// for the program. The slave is held open too, raw, so the pair lives on
// while the program closes and reopens its side.

#include <string>

namespace horodial::pty_peer {

class PtyPair {
 public:
  // Throws std::runtime_error when the pair cannot be made.
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  int MasterFd() const { return master_; }  // non-blocking
  const std::string& SlavePath() const { return slavePath_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

}  // namespace horodial::pty_peer
