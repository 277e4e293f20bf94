#pragma once
// The stored settings in file order, the values derived from them, and the
// constants fixed at start-up.

#include <cstdint>
#include <string>
#include <string_view>

namespace horodial {

struct SettingsRecord {
  std::string portName;
  std::string identString;
  std::string identPrompt;
  std::string wakeUpString;
  std::string setUpString;
  std::string dialString;
  std::string connectReply;
  std::string noCarrierReply;
  std::int16_t timeStandard = 0;
  std::int16_t countdownDelay = 0;
  std::string zoneName;
  std::int16_t zoneOffset = 0;
  std::string timeLineNumber;
  std::string infoLineNumber;
  std::string editCharSet;
};

// The numbers dialled after dialString (the time line of the U.S. Naval
// Observatory, (202) 762-1594, with "ATDT1202"), unless the command line
// names others; and the characters the editor and the terminal accept.
inline constexpr std::string_view kTimeLineNumber = "7621594";
inline constexpr std::string_view kInfoLineNumber = "5550159";
// The time service called: the USNO's time line, or NIST's Automated
// Computer Time Service in Boulder, (303) 494-4774, dialled with its area
// code after a dial string whose trailing "202" is dropped.
enum class ServiceChoice { kUsno, kNist };
inline constexpr std::string_view kNistTimeLineNumber = "3034944774";
inline constexpr std::string_view kUsnoAreaCode = "202";
std::string_view DefaultTimeLine(ServiceChoice service);
struct ServiceNumbers {
  std::string timeLine{kTimeLineNumber};
  std::string infoLine{kInfoLineNumber};
};
std::string EditCharSet();

// Start-up values, applied before the settings file is read.
SettingsRecord DefaultSettings(const ServiceNumbers& numbers = {});

}  // namespace horodial
