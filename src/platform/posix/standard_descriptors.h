#pragma once
// Standard input, output and error as the program needs them to be: a
// parent may start it with some closed, and the next descriptors opened
// (the signal wake-up pipe, the serial device) must not take their places.

namespace horodial::posix {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed.
// False when one could not be filled.
bool FillClosedStandardDescriptors();

}  // namespace horodial::posix
