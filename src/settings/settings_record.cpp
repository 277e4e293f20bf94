/*
 * Supplies the start-up settings, the default number for each time service and the set of
 * characters accepted for editing.
 */
#include "settings/settings_record.h"

namespace horodial {

std::string EditCharSet() {
  std::string set =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz/\\1234567890"
      "!@#$%^&*()_-+=[]{};:'?><.,*";
  set += " \r\n\a";
  set += '\x1C';
  set += '\x1D';
  return set;
}

std::string_view DefaultTimeLine(ServiceChoice service) {
  return service == ServiceChoice::kNist ? kNistTimeLineNumber : kTimeLineNumber;
}

// The settings reader replaces fields one at a time, so those it does not reach keep these values.
// zoneOffset stays 0 and zoneName empty although timeStandard 2 is Eastern Daylight in the zone
// table.
SettingsRecord DefaultSettings(const ServiceNumbers& numbers) {
  SettingsRecord s;
  s.portName = "COM1:";
  s.identString = " ";
  s.identPrompt = "PLS IDENTIFY";
  s.wakeUpString = "ATZ";
  s.setUpString = "ATE1F1M1Q0V1S0=0";
  s.dialString = "ATDT1202";
  s.connectReply = "CONNECT";
  s.noCarrierReply = "NO CARRIER";
  s.timeStandard = 2;
  s.countdownDelay = 0;
  s.zoneName = "";
  s.timeLineNumber = numbers.timeLine;
  s.infoLineNumber = numbers.infoLine;
  s.editCharSet = EditCharSet();
  return s;
}

}  // namespace horodial
