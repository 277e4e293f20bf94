// Fuzz target: any bytes received and written, interleaved as the input
// says, through the carrier watcher that reads the modem's result codes.
// The carrier is down after a hang-up, and up only after a CONNECT (or a
// numeric code) was received; what the watcher says never depends on how the received bytes
// were cut into pieces.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/posix/reply_carrier.h"

namespace {

using horodial::posix::ReplyCarrier;

// Each piece starts with a byte: its low bits the length, its top bits
// whether it was received, written or a hang-up.
struct Piece {
  enum class Kind { kReceived, kWritten, kHangUp } kind;
  std::string_view bytes;
};

template <typename Each>
void ForEachPiece(std::string_view input, Each&& each) {
  std::size_t at = 0;
  while (at < input.size()) {
    const auto head = static_cast<std::uint8_t>(input[at++]);
    const std::size_t length = std::min<std::size_t>(head & 0x3F, input.size() - at);
    const auto kind = head >> 6 == 0   ? Piece::Kind::kReceived
                      : head >> 6 == 3 ? Piece::Kind::kHangUp
                                       : Piece::Kind::kWritten;
    each(Piece{kind, input.substr(at, length)});
    at += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ReplyCarrier pieces;
  ReplyCarrier bytes;  // the same, each received byte on its own
  std::string receivedSinceHangUp;
  ForEachPiece(input, [&](const Piece& piece) {
    switch (piece.kind) {
      case Piece::Kind::kReceived:
        pieces.Received(piece.bytes);
        for (const char c : piece.bytes) {
          bytes.Received(std::string_view(&c, 1));
          // The line is 7-bit, and result words are read in any case.
          receivedSinceHangUp += static_cast<char>(std::toupper(c & 0x7F));
        }
        break;
      case Piece::Kind::kWritten:
        if (pieces.Written(piece.bytes) != bytes.Written(piece.bytes)) __builtin_trap();
        break;
      case Piece::Kind::kHangUp:
        pieces.HangUp();
        bytes.HangUp();
        if (pieces.Carrier()) __builtin_trap();
        receivedSinceHangUp.clear();
        break;
    }
    if (pieces.Carrier() != bytes.Carrier()) __builtin_trap();
    // A verbose CONNECT, or a numeric code: digits.
    if (pieces.Carrier() && receivedSinceHangUp.find("CONNECT") == std::string::npos &&
        receivedSinceHangUp.find_first_of("0123456789") == std::string::npos) {
      __builtin_trap();
    }
  });
  return 0;
}
