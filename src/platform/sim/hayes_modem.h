#pragma once
// The emulated Hayes modem, command mode: it takes characters from the
// computer, echoes them, runs command lines and sends results, each at its
// own time. It knows nothing of the program or of the line's speed: the
// caller gives every received character its arrival time and puts what the
// modem sends on the line.
//
// Times given to the modem never go back. A character is handled at its
// arrival; while the answer to a line is still to come the modem is busy and
// ignores what arrives, except that any character ends a call being placed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/emulated_faults.h"
#include "platform/sim/hayes_line_editor.h"
#include "platform/sim/hayes_profile.h"

namespace horodial::sim {

struct TimedByte {
  Delay at;
  std::uint8_t byte;
};

class HayesModem {
 public:
  explicit HayesModem(FaultSet faults = {}) : faults_(faults) {}

  // A character from the computer, fully received at `at`.
  void Receive(std::uint8_t byte, Delay at);
  // Sends whatever answer falls due by `until`.
  void RunUntil(Delay until);
  // The computer dropped DTR at `at`: an answer not yet sent is not sent, a
  // call ends and a line being typed is forgotten. The settings stay.
  void DropDtr(Delay at);

  // What the modem sent since the last call, each byte with its time, in order.
  std::vector<TimedByte> TakeOutput();
  // When the modem next sends a byte unless something reaches it first.
  std::optional<Delay> NextOutputAt() const;
  // The carrier-detect signal; raised only while a call is connected.
  bool CarrierDetected() const { return carrier_; }

 private:
  struct PendingAnswer {
    Delay at;
    std::string bytes;
    bool callInProgress;  // a character arriving first ends the call
  };

  void TakeChar(char c, Delay at);
  void RunLine(std::string_view body, Delay at);
  void Answer(std::string bytes, Delay at, bool callInProgress = false);
  void Send(std::string_view bytes, Delay at);
  bool Echoes() const;

  // Placing and ending calls (hayes_calls.cpp), the part a connected call
  // with a far end will replace.
  void Dial(std::string_view dialString, std::string information, Delay at);
  void AnswerCall(std::string information, Delay at);
  void AbandonCall(Delay at);

  FaultSet faults_;
  HayesProfile profile_;
  HayesLineEditor editor_;
  std::string lastLine_;
  std::optional<PendingAnswer> pending_;
  std::vector<TimedByte> output_;
  bool carrier_ = false;
};

}  // namespace horodial::sim
