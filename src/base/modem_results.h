#pragma once
// The result codes a Hayes modem answers with, textual (V1) or numeric
// (V0), in one list that the program and the serial backends share.

#include <optional>
#include <string_view>

namespace horodial {

enum class ModemResult { kOk, kConnect, kRing, kNoCarrier, kError, kNoDialtone, kBusy, kNoAnswer };

// The result code a reply line holds (textual any case, or numeric), if
// any. The line may still end in its carriage return. A textual code opens
// the line ("CONNECT 1200/ARQ"); a numeric one is the whole line ("10").
std::optional<ModemResult> ResultCodeOf(std::string_view reply);

// Its text for the screen and the log ("BUSY", "NO CARRIER", ...).
std::string_view ResultText(ModemResult result);

// The verbose text of a numeric code 0 to 8 as a modem sends it ("CONNECT
// 1200" for 5); "" for another number.
std::string_view ResultCodeText(int number);

}  // namespace horodial
