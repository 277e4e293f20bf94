#pragma once
// The emulated Hayes modem: in command mode it takes characters from the
// computer, echoes them, runs command lines and sends results; it dials
// into the telephone network it is wired to, and while a call is connected
// (data mode) it passes characters both ways between the computer and the
// far end. It knows nothing of the program or of the line's speed: the
// caller gives every received character its arrival time and puts what the
// modem sends on the line.
//
// Times given to the modem never go back. A character is handled at its
// arrival; while the answer to a line is still to come the modem is busy and
// ignores what arrives, except that any character ends a call being placed.

#include <cstdint>
#include <deque>
#include <memory>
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
  bool operator==(const TimedByte&) const = default;
};

// The far end of a connected call: a modem and whatever answers behind it.
// Times given to it never go back.
class FarEnd {
 public:
  virtual ~FarEnd() = default;
  // A character from the caller, fully arrived at `at`.
  virtual void Receive(std::uint8_t byte, Delay at) = 0;
  // What it sends by `until`, in order, each byte with the time it is handed
  // to the line; bytes handed over together travel back to back.
  virtual std::vector<TimedByte> SendUntil(Delay until) = 0;
  // When it next hands a byte to the line, if it will.
  virtual std::optional<Delay> NextSendAt() const = 0;
  // When it hangs up, once that is known; nothing is sent from then on.
  virtual std::optional<Delay> HangUpAt() const = 0;
};

// The telephone network behind the modem: who answers a number.
class TelephoneNetwork {
 public:
  enum class Answer { kNobody, kBusy, kConnect };
  virtual ~TelephoneNetwork() = default;
  // What dialling these digits (0-9, * and #, in order) leads to.
  virtual Answer Reach(std::string_view digits) const = 0;
  // The far end of a call to these digits that connects at `at`.
  virtual std::unique_ptr<FarEnd> Connect(std::string_view digits, Delay at) const = 0;
};

class HayesModem {
 public:
  // Without a network no call is ever answered.
  explicit HayesModem(FaultSet faults = {}, const TelephoneNetwork* network = nullptr)
      : faults_(faults), network_(network) {}

  // A character from the computer, fully received at `at`.
  void Receive(std::uint8_t byte, Delay at);
  // Does whatever falls due by `until`: answers, connections, what the far
  // end sends, its hanging up.
  void RunUntil(Delay until);
  // The computer dropped DTR at `at`: an answer not yet sent is not sent, a
  // call ends and a line being typed is forgotten. The settings stay.
  void DropDtr(Delay at);

  // What the modem sent since the last call, each byte with its time, in order.
  std::vector<TimedByte> TakeOutput();
  // When the modem next sends a byte unless something reaches it first.
  std::optional<Delay> NextOutputAt() const;
  // The carrier-detect signal at `at` (after RunUntil(at)): raised from the
  // CONNECT result until the call ends. Asked about times that never go back.
  bool CarrierAt(Delay at);

 private:
  struct PendingAnswer {
    Delay at;
    std::string bytes;
    bool callInProgress;  // a character arriving first ends the call
    bool connects;        // the call goes into data mode with the answer
  };
  struct CarrierChange {
    Delay at;
    bool up;
  };

  void TakeChar(char c, Delay at);
  void RunLine(std::string_view body, Delay at);
  void Answer(std::string bytes, Delay at, bool callInProgress = false, bool connects = false);
  void Send(std::string_view bytes, Delay at);
  bool Echoes() const;
  std::optional<Delay> NextEventAt() const;
  void RunEventAt(Delay at);
  void SendPendingAnswer();

  // Placing, connecting and ending calls (hayes_calls.cpp).
  void Dial(std::string_view dialString, std::string information, Delay at);
  void PlaceCall(const std::string& digits, std::string information, Delay dialled);
  void AnswerCall(std::string information, Delay at);
  void AbandonCall(Delay at);
  void GoOnline(Delay at);
  void ReceiveOnline(std::uint8_t byte, Delay at);
  void RelayFarEnd(Delay at);
  void FarEndHungUp(Delay at);
  void EndCall(Delay at);

  FaultSet faults_;
  const TelephoneNetwork* network_;
  HayesProfile profile_;
  HayesLineEditor editor_;
  std::string lastLine_;
  std::optional<PendingAnswer> pending_;
  std::vector<TimedByte> output_;
  // The far end of the call being placed (from the moment it is sure to
  // answer) or connected; online_ once connected.
  std::unique_ptr<FarEnd> farEnd_;
  bool online_ = false;
  std::deque<CarrierChange> carrierChanges_;  // not yet asked about
  bool carrier_ = false;                      // at the time asked about last
};

}  // namespace horodial::sim
