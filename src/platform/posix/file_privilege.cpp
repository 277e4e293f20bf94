/*
 * Reads a flag the kernel sets when the program is executed.
 */
#include "platform/posix/file_privilege.h"

#include <sys/auxv.h>

namespace horodial::posix {

bool HasFilePrivilege() { return ::getauxval(AT_SECURE) != 0; }

}  // namespace horodial::posix
