#pragma once
// The field screens of the settings editor on rows 3 to 19: each a heading,
// a "Current:" row and an entry on rows 24 and 25, offered again after
// every change until an entry leaves the value as it is.

namespace horodial {

struct SettingsRun;

// The identification string and the three modem strings, in that order.
void EditTextFields(SettingsRun run);
// The port number: "1" or "2" at once, no Return needed.
void EditPortField(SettingsRun run);

}  // namespace horodial
