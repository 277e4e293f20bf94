#pragma once
// Questions about paths that write nothing, for finding the settings file.

#include <string>

namespace horodial::posix {

// Something is there, links followed (a link to nothing is not).
bool PathExists(const std::string& path);

// A file could be made in the folder: it, or the nearest folder above it
// that exists (the missing ones would be made), is a folder this user may
// write to.
bool FolderWritable(const std::string& folder);

}  // namespace horodial::posix
