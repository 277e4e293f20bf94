/*
 * Answers questions about paths with stat and access alone, creating nothing; for a folder not
 * there yet it climbs to the nearest ancestor that exists.
 */
#include "platform/posix/path_probe.h"

#include <sys/stat.h>
#include <unistd.h>

namespace horodial::posix {

namespace {

// The folder above; "." above a bare name, "/" above a folder of the root.
std::string Parent(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool FolderWritable(const std::string& folder) {
  std::string nearest = folder;
  for (;;) {
    struct stat info {};
    if (::stat(nearest.c_str(), &info) == 0) {
      // A file in the way ends the climb with false. Making an entry needs search permission
      // besides write.
      return S_ISDIR(info.st_mode) && ::access(nearest.c_str(), W_OK | X_OK) == 0;
    }
    const std::string parent = Parent(nearest);
    // "." and "/" are their own parents, which ends the loop.
    if (parent == nearest) return false;
    nearest = parent;
  }
}

}  // namespace horodial::posix
