#include "platform/posix/current_dir_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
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
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  int Next() override {
    if (position_ == filled_ && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[position_++]);
  }

 private:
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
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// 0, or the errno that stopped the writing.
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

std::unique_ptr<ByteSource> CurrentDirFiles::OpenForReading(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) RaiseForErrno(errno);
  auto source = std::make_unique<FileByteSource>(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) RaiseForErrno(errno);
  if (!S_ISREG(info.st_mode)) RaiseFailure(failure::kPathFileAccessError);
  const int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return source;
}

void CurrentDirFiles::WriteWhole(const std::string& name, std::string_view bytes) {
  std::string temporary = name + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) RaiseForErrno(errno);
  int error = WriteAll(fd, bytes.data(), bytes.size());
  if (error == 0 && (::fchmod(fd, ModeFor(name)) != 0 || ::fsync(fd) != 0)) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), name.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    RaiseForErrno(error);
  }
}

void CurrentDirFiles::Remove(const std::string& name) {
  if (::unlink(name.c_str()) != 0) RaiseForErrno(errno);
}

}  // namespace horodial::posix
