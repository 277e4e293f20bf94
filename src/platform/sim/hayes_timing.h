#pragma once
// How long the emulated modem takes over things, from the end of the command
// line to the first character of its answer. Times that the S registers
// hold (dial tone, carrier wait, comma, touch tone) come from the profile.

#include <chrono>

#include "platform/platform.h"

namespace horodial::sim {

// Most commands: shorter than one character on the line, so a program that
// sends lines back to back never finds the modem busy.
inline constexpr Delay kCommandDelay = std::chrono::milliseconds(5);
// Z: the modem resets itself.
inline constexpr Delay kResetDelay = std::chrono::milliseconds(100);

// Dialling by pulse: ten pulses a second, and a pause between two digits.
inline constexpr Delay kPulse = std::chrono::milliseconds(100);
inline constexpr Delay kPulseDigitPause = std::chrono::milliseconds(750);
// W: until the second dial tone is heard.
inline constexpr Delay kSecondDialToneWait = std::chrono::seconds(1);
// @: the silence after the far end answers.
inline constexpr Delay kQuietAnswerWait = std::chrono::seconds(5);
// !: the hook held down for a flash.
inline constexpr Delay kHookFlash = std::chrono::milliseconds(500);

// From the last digit dialled to the carrier of a far end that answers: the
// ringing, the answer and the two modems agreeing on the line. With the
// dial tone and the digits, a tone dial of eleven digits connects about 7
// seconds after its command.
inline constexpr Delay kRingAndAnswer = std::chrono::seconds(3);
// From the last digit dialled to BUSY: the busy tone heard for a while.
inline constexpr Delay kBusyTone = std::chrono::seconds(2);
// From the last digit dialled to NO ANSWER: a line that rings, unanswered,
// for this long (unless S7 runs out first: NO CARRIER then).
inline constexpr Delay kUnansweredRinging = std::chrono::seconds(6);

}  // namespace horodial::sim
