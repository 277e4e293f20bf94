#pragma once
// The carrier as the modem's verbose result codes tell it, for lines whose
// carrier-detect input cannot be trusted (a pseudo-terminal, a three-wire
// cable, a modem with DCD forced on). Pure: bytes in, the carrier out.

#include <string>
#include <string_view>

namespace horodial::posix {

// A command line the program wrote, without its carriage return.
bool IsDialCommand(std::string_view line);    // "ATDT1202", "atx4d 5551234"
bool IsHangUpCommand(std::string_view line);  // "ATH", "ath0"

class ReplyCarrier {
 public:
  // Received characters in arrival order: a line beginning "CONNECT"
  // raises the carrier, "NO CARRIER", "BUSY", "NO DIALTONE" and
  // "NO ANSWER" lower it.
  void Received(std::string_view bytes);
  // Written characters: a hang-up command lowers the carrier. True when a
  // dial command line ended among them.
  bool Written(std::string_view bytes);
  // DTR dropped or the line closed.
  void HangUp();
  bool Carrier() const { return carrier_; }

 private:
  void ReceivedChar(char c);
  bool WrittenChar(char c);

  bool carrier_ = false;
  std::string receivedLine_;  // the start of the line being received
  bool receivedDecided_ = false;
  std::string writtenLine_;
};

}  // namespace horodial::posix
