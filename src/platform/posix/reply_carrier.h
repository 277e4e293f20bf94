#pragma once
// The carrier as the modem's result codes tell it (verbose or numeric),
// for lines whose carrier-detect input cannot be trusted (a
// pseudo-terminal, a three-wire cable, a modem with DCD forced on). Pure:
// bytes in, the carrier out.

#include <string>
#include <string_view>

#include "platform/posix/result_lines.h"

namespace horodial::posix {

// A command line the program wrote, without its carriage return.
bool IsDialCommand(std::string_view line);    // "ATDT1202", "atx4d 5551234"
bool IsHangUpCommand(std::string_view line);  // "ATH", "ath0"

class ReplyCarrier {
 public:
  // Received characters in arrival order, told line by line: CONNECT
  // raises the carrier, NO CARRIER, BUSY, NO DIALTONE and NO ANSWER lower
  // it, and so does the OK that answers a hang-up command.
  void Received(std::string_view bytes);
  // Written characters: a hang-up command waits for the modem's answer
  // (in a call whose modem ignores the escape it goes out as data); the
  // escape "+++" is no part of a command line. True when a dial command
  // line ended among them.
  bool Written(std::string_view bytes);
  // DTR dropped or the line closed.
  void HangUp();
  bool Carrier() const { return carrier_; }

 private:
  void ReceivedResult(ModemResult result);
  bool WrittenChar(char c);

  bool carrier_ = false;
  bool hangUpSent_ = false;  // a hang-up command not yet answered
  ResultLines received_;
  std::string writtenLine_;
};

}  // namespace horodial::posix
