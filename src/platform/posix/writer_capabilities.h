#pragma once
// The frame writer's capabilities, read from the terminal description
// curses has loaded.

#include "platform/posix/colour_plan.h"
#include "platform/posix/frame_writer.h"

namespace horodial::posix {

// After curses has started, with the size it knows.
TerminalCapabilities ReadWriterCapabilities(ColourDepth depth);

}  // namespace horodial::posix
