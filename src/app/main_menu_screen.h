#pragma once
// The fixed parts of the main menu's screen, drawn with the colour scheme.

#include <cstdint>

#include "base/run_mode.h"
#include "clock/dos_clock_texts.h"
#include "screen/colour_scheme.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace horodial {

// The column of the seconds scale's 0, and of the marker at second 0.
inline constexpr int kScaleOrigin = 10;

void DrawMenuFrame(TextScreen& screen);
void DrawOptionsBox(TextScreen& screen, const ColourScheme& colours);
// partial: only the sound line on row 19.
void DrawConfigPanel(TextScreen& screen, const ColourScheme& colours,
                     const SettingsRecord& settings, Flag soundOn, Flag partial,
                     std::int16_t countdownDelay);
void DrawDateLine(TextScreen& screen, const ColourScheme& colours, const DosDateTexts& date);
void DrawSecondsScale(TextScreen& screen, const ColourScheme& colours);
void DrawTickRow(TextScreen& screen, const ColourScheme& colours);
// The configuration panel's row naming the time service called.
void DrawServiceRow(TextScreen& screen, const ColourScheme& colours, ServiceChoice service);
// Everything, in the order the screen is built.
void DrawMenuScreen(TextScreen& screen, const ColourScheme& colours, const SettingsRecord& settings,
                    const DosDateTexts& date, Flag soundOn, bool simulated,
                    ServiceChoice service = ServiceChoice::kUsno);

}  // namespace horodial
