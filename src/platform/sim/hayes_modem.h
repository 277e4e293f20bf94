#pragma once
// The emulated Hayes modem: in command mode it takes characters from the
// computer, echoes them, runs command lines and sends results; it dials
// into the telephone network it is wired to, and while a call is connected
// (data mode) it passes characters both ways between the computer and the
// far end, until the escape (+++ between guard times) or a DTR drop under
// &D1 puts it in online command mode: commands again with the call still
// up, H ending it and O going back to data mode. It knows nothing of the
// program or of the line's speed: the caller gives every received
// character its arrival time and puts what the modem sends on the line.
//
// Times given to the modem never go back. A character is handled at its
// arrival; while the answer to a line is still to come the modem is busy and
// ignores what arrives, except that any character ends a call being placed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/emulated_faults.h"
#include "platform/sim/hayes_command_executor.h"
#include "platform/sim/hayes_dcd.h"
#include "platform/sim/hayes_escape.h"
#include "platform/sim/hayes_line_editor.h"
#include "platform/sim/hayes_modem_setup.h"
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

// The telephone network behind the modem: whether the line gives a dial
// tone, and who answers a number. kNobody: no carrier ever comes;
// kNoAnswer: it rings and nobody picks up.
class TelephoneNetwork {
 public:
  enum class Answer { kNobody, kBusy, kConnect, kNoAnswer };
  virtual ~TelephoneNetwork() = default;
  virtual bool DialTone() const { return true; }
  // What dialling these digits (0-9, * and #, in order) leads to.
  virtual Answer Reach(std::string_view digits) const = 0;
  // The far end of a call to these digits that connects at `at`.
  virtual std::unique_ptr<FarEnd> Connect(std::string_view digits, Delay at) const = 0;
};

class HayesModem {
 public:
  // Without a network no call is ever answered. The setup is SetupFor(faults).
  explicit HayesModem(FaultSet faults = {}, const TelephoneNetwork* network = nullptr);
  HayesModem(HayesModemSetup setup, FaultSet faults, const TelephoneNetwork* network);

  // A character from the computer, fully received at `at`.
  void Receive(std::uint8_t byte, Delay at);
  // Does whatever falls due by `until`: answers, connections, what the far
  // end sends, its hanging up, the end of an escape's guard time.
  void RunUntil(Delay until);
  // The port closed at `at`: whatever &D says, an answer not yet sent is
  // not sent, a call ends and a line being typed is forgotten. The settings
  // stay, and DTR counts as raised again for the port's next opening.
  void DropDtr(Delay at);
  // The computer drops or raises DTR at `at`. A drop acts as &D says: &D0
  // nothing; &D1 data mode gives way to online command mode ("OK", the call
  // stays up); &D2 as DropDtr; &D3 as &D2, and the stored profile comes
  // back. Under &D1 to &D3 the modem ignores the computer until DTR rises.
  void SetDtr(bool on, Delay at);

  // What the modem sent since the last call, each byte with its time, in order.
  std::vector<TimedByte> TakeOutput();
  // When the modem next sends a byte unless something reaches it first.
  std::optional<Delay> NextOutputAt() const;
  // The carrier-detect signal at `at` (after RunUntil(at)): under &C1
  // raised from the CONNECT result until the call ends, under &C0 always.
  // Asked about times that never go back.
  bool CarrierAt(Delay at) { return dcd_.At(at); }
  // A call is connected (in data mode or online command mode), and what
  // the computer sends goes to the far end.
  bool CallConnected() const { return connected_; }
  bool InDataMode() const { return dataMode_; }

 private:
  struct PendingAnswer {
    Delay at;
    std::string bytes;
    bool callInProgress;  // a character arriving first ends the call
    bool connects;        // the call goes into data mode with the answer
  };

  void TakeChar(char c, Delay at);
  void RunLine(std::string_view body, Delay at);
  void RunCall(HayesLineOutcome outcome, Delay at);
  void Answer(std::string bytes, Delay at, bool callInProgress = false, bool connects = false);
  void Send(std::string_view bytes, Delay at);
  bool Echoes() const;
  bool TakesCharacters() const { return dtr_ || profile_.dtrMode == 0; }
  std::optional<Delay> NextEventAt() const;
  void RunEventAt(Delay at);
  void SendPendingAnswer();
  void HangUp(Delay at);

  // Placing, connecting and ending calls (hayes_calls.cpp).
  void Dial(std::string_view dialString, std::string information, Delay at);
  void PlaceCall(const std::string& digits, std::string information, Delay dialled);
  void AnswerCall(std::string information, Delay at);
  void AbandonCall(Delay at);
  void FarEndHungUp(Delay at);
  void EndCall(Delay at);

  // Data mode and online command mode (hayes_data_mode.cpp).
  void GoOnline(Delay at);
  void ResumeCall(std::string information, Delay at);
  void ReceiveOnline(std::uint8_t byte, Delay at);
  void ToFarEnd(std::string_view data, Delay at);
  void RelayFarEnd(Delay at);
  void EscapeDecided(Delay at);
  void LeaveDataMode(Delay at);

  FaultSet faults_;
  const TelephoneNetwork* network_;
  std::string refusedLine_;
  HayesProfile stored_;  // what Z restores
  HayesProfile profile_;
  HayesLineEditor editor_;
  std::string lastLine_;
  std::optional<PendingAnswer> pending_;
  std::vector<TimedByte> output_;
  // The far end of the call being placed (from the moment it is sure to
  // answer) or connected; connected_ once connected, and dataMode_ while
  // what the computer sends goes to it (not in online command mode).
  std::unique_ptr<FarEnd> farEnd_;
  bool connected_ = false;
  bool dataMode_ = false;
  bool dtr_ = true;
  HayesEscape escape_;
  HayesDcd dcd_;
};

}  // namespace horodial::sim
