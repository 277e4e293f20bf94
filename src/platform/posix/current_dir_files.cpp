/*
 * Works on files by name and turns errno into the failure number it raises. Reading goes through a
 * buffered source that owns its descriptor. Saving fills a temporary file next to the target and
 * renames it into place last, so a save that fails before then leaves the old contents under the
 * name.
 */
#include "platform/posix/current_dir_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "base/failure.h"
#include "platform/posix/write_all.h"

namespace horodial::posix {

namespace {

[[noreturn]] void RaiseForErrno(int error) {
  RaiseFailure(static_cast<FailureNumber>(FileFailureFor(error)));
}

// Closes the descriptor when the reader goes.
class FileByteSource final : public ByteSource {
 public:
  explicit FileByteSource(int fd) : fd_(fd) {}
  ~FileByteSource() override { ::close(fd_); }
  // A copy would close the same descriptor a second time.
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  // Gives the byte as 0 to 255, or -1 at the end. Without the cast a 0xFF byte could come out as
  // -1 and look like the end.
  int Next() override {
    if (position_ == filled_ && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[position_++]);
  }

 private:
  // Overwrites the buffer from its start, so it may run only when every byte has been handed out.
  // False means end of file; a read error raises.
  bool Fill() {
    ssize_t got = 0;
    do {
      got = ::read(fd_, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) RaiseForErrno(errno);
    position_ = 0;
    filled_ = static_cast<std::size_t>(got);
    return got > 0;
  }

  int fd_;
  std::array<char, 4096> buffer_{};
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
};

// The mode a replacement file gets: the old file's, or what a new file
// would get under the umask.
mode_t ModeFor(const std::string& name) {
  struct stat old {};
  if (::stat(name.c_str(), &old) == 0) return old.st_mode & 07777;
  // umask tells the mask only by setting a new one, so the old one is put straight back. A mask of
  // 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file a save replaces: a link's target, so that the link stays.
std::string SaveTarget(const std::string& name) {
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
  char* resolved = ::realpath(name.c_str(), nullptr);
  if (resolved == nullptr) return name;  // a link to nothing: replaced
  std::string target = resolved;
  // realpath allocates its result when given no buffer, and the caller has to free it.
  std::free(resolved);
  return target;
}

// A save cut short (the program killed mid-write) leaves its temporary file
// behind; one of ours, untouched for a minute, is no save in progress.
void RemoveStaleTemporaries(const std::string& target) {
  constexpr std::size_t kSuffix = 7;  // "." and mkstemp's six characters
  constexpr time_t kStaleSeconds = 60;
  const std::size_t slash = target.rfind('/');
  // The folder keeps its slash so that names can be appended to it: "logs/a.txt" gives "logs/" and
  // the prefix "a.txt.".
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + ".";
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string entryName = entry->d_name;
    // The dot is in both the prefix and kSuffix, hence the - 1: for "a.txt" a match has 6 + 7 - 1
    // = 12 characters.
    if (entryName.size() != prefix.size() + kSuffix - 1 || !entryName.starts_with(prefix)) continue;
    const std::string path = (slash == std::string::npos ? "" : folder) + entryName;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        now - info.st_mtime > kStaleSeconds) {
      ::unlink(path.c_str());
    }
  }
  ::closedir(dir);
}

}  // namespace

int FileFailureFor(int error) {
  switch (error) {
    case ENOENT:
      return failure::kFileNotFound;
    case EEXIST:
    case ENOTEMPTY:
      return failure::kFileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return failure::kDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
      return failure::kBadFileName;
    case EACCES:
    case EPERM:
      return failure::kPermissionDenied;
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return failure::kPathFileAccessError;
    case ENOTDIR:
    case ELOOP:
      return failure::kPathNotFound;
    case EXDEV:
      return failure::kRenameAcrossDisks;
    case EIO:
      return failure::kDiskMediaError;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return failure::kDiskNotReady;
    default:
      return failure::kIllegalFunctionCall;
  }
}

void CurrentDirFiles::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) RaiseForErrno(errno);
}

void CurrentDirFiles::Probe(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) RaiseForErrno(errno);
}

void CurrentDirFiles::MakeFolders(const std::string& folder) {
  // The search starts at 1 so that a leading slash does not give an empty name. "a/b/c" makes "a",
  // "a/b" and then, with no slash left, the whole path.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) RaiseForErrno(errno);
    if (slash == std::string::npos) return;
  }
}

std::unique_ptr<ByteSource> CurrentDirFiles::OpenForReading(const std::string& name) {
  // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before its type can be
  // checked.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) RaiseForErrno(errno);
  // The source owns the descriptor from here on, so the checks below have no close of their own.
  auto source = std::make_unique<FileByteSource>(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) RaiseForErrno(errno);
  if (!S_ISREG(info.st_mode)) RaiseFailure(failure::kPathFileAccessError);
  const int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return source;
}

void CurrentDirFiles::WriteWhole(const std::string& given, std::string_view bytes) {
  const std::string name = SaveTarget(given);
  RemoveStaleTemporaries(name);
  // In the target's own folder, since rename cannot move a file to another file system.
  std::string temporary = name + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) RaiseForErrno(errno);
  int error = WriteAll(fd, bytes.data(), bytes.size());
  // mkstemp makes the file readable by its owner only, so the mode is set here. The fsync comes
  // before the rename so that the name does not move to bytes not yet written out.
  if (error == 0 && (::fchmod(fd, ModeFor(name)) != 0 || ::fsync(fd) != 0)) error = errno;
  // Closed even after an error, but the first error is the one kept.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), name.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    // Raised from the saved number, as unlink may have changed errno.
    RaiseForErrno(error);
  }
}

void CurrentDirFiles::Remove(const std::string& name) {
  if (::unlink(name.c_str()) != 0) RaiseForErrno(errno);
}

}  // namespace horodial::posix
