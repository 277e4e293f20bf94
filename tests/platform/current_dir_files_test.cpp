/*
 * Checks the file operations against a real file system: presence tests, making folders,
 * whole-file writes, reading and removal, and the mapping of system errors to failure numbers.
 * Each fixture test works in a new temporary directory that is made the current one, so plain
 * names land there and the directory can be counted for leftovers. Failures arrive as exceptions,
 * which FailureOf turns into numbers to compare.
 */
#include "platform/posix/current_dir_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/failure.h"

namespace horodial::posix {
namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh directory of its own.
class CurrentDirFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so it needs a string it may change; the
    // directory's path is then read from that same string.
    std::string pattern = (fs::temp_directory_path() / "horodial-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The old directory is made current again first, so that the process is not left standing in a
    // deleted one.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

  // Gives the number of the Failure that the call throws, or 0 if it throws nothing. Other kinds
  // of exception pass through and fail the test.
  static FailureNumber FailureOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const Failure& failure) {
      return failure.number;
    }
    return 0;
  }

  // The end of the source is a negative value, so a zero byte is read as content and does not stop
  // the loop.
  static std::string ReadAll(ByteSource& source) {
    std::string text;
    for (int c = source.Next(); c >= 0; c = source.Next()) text += static_cast<char>(c);
    return text;
  }

  CurrentDirFiles files;
  fs::path dir_;
  fs::path old_;
};

// Renaming a file to its own name changes nothing but still fails when the file is absent, so it
// serves as a presence test. A target in a missing folder gives the same number as a missing file.
TEST_F(CurrentDirFilesTest, RenameOntoItselfTellsPresentFromAbsent) {
  EXPECT_EQ(FailureOf([&] { files.Rename("HD340.DAT", "HD340.DAT"); }), failure::kFileNotFound);
  std::ofstream("HD340.DAT") << "x";
  EXPECT_EQ(FailureOf([&] { files.Rename("HD340.DAT", "HD340.DAT"); }), 0);
  EXPECT_EQ(FailureOf([&] { files.Rename("HD340.DAT", "no/such/dir"); }), failure::kFileNotFound);
}

// The presence test writes nothing, so a read-only folder is fine; a link
// to nothing is no file.
TEST_F(CurrentDirFilesTest, ProbeTellsPresentFromAbsentWithoutWriting) {
  EXPECT_EQ(FailureOf([&] { files.Probe("HD340.DAT"); }), failure::kFileNotFound);
  fs::create_symlink("nowhere", "HD340.DAT");
  EXPECT_EQ(FailureOf([&] { files.Probe("HD340.DAT"); }), failure::kFileNotFound);
  fs::remove("HD340.DAT");
  std::ofstream("HD340.DAT") << "x";
  // Making or removing an entry would change the folder's own modification time, so comparing it
  // at the end shows that the probes left no trace. Changing the mode does not touch that time.
  const auto before = fs::last_write_time(".");
  ASSERT_EQ(::chmod(".", 0555), 0);
  EXPECT_EQ(FailureOf([&] { files.Probe("HD340.DAT"); }), 0);
  EXPECT_EQ(FailureOf([&] { files.Probe((dir_ / "HD340.DAT").string()); }), 0);
  // Without write permission on the folder TearDown could not delete the file in it.
  ASSERT_EQ(::chmod(".", 0755), 0);
  EXPECT_EQ(fs::last_write_time("."), before);
}

TEST_F(CurrentDirFilesTest, MakeFoldersMakesTheMissingOnesAndKeepsTheRest) {
  fs::create_directory("a");
  files.MakeFolders("a/b/c");
  EXPECT_TRUE(fs::is_directory("a/b/c"));
  files.MakeFolders((dir_ / "a/b/c/").string());  // all there: nothing to do
  std::ofstream("f") << "x";
  // f is a plain file, so no folder can be made below it.
  EXPECT_NE(FailureOf([&] { files.MakeFolders("f/g"); }), 0);
}

// A linked settings file is saved into the link's target, in the target's
// folder; the link stays a link.
TEST_F(CurrentDirFilesTest, WriteThroughALinkReplacesItsTarget) {
  fs::create_directory("real");
  std::ofstream("real/HD340.DAT") << "old";
  fs::create_symlink("real/HD340.DAT", "HD340.DAT");
  files.WriteWhole("HD340.DAT", "new");
  // A rename onto the link's name would replace the link itself, so the write has to find the
  // target first and replace that.
  EXPECT_TRUE(fs::is_symlink("HD340.DAT"));
  std::ifstream target("real/HD340.DAT");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "new");
}

// Temporary files of a save cut short go once a minute old; a fresh one may
// be another save at work, and other names are not ours.
TEST_F(CurrentDirFilesTest, WriteRemovesStaleTemporariesOfItsOwnName) {
  // A temporary name is the file's name, a dot and six characters. The first fits and is made old
  // below; the second fits but stays new; the third has too many characters; the fourth belongs to
  // another file.
  for (const char* name :
       {"HD340.DAT.a1B2c3", "HD340.DAT.fresh1", "HD340.DAT.toolong7", "usnocap1.txt.x1y2z3"}) {
    std::ofstream(name) << "left";
  }
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  for (const char* name : {"HD340.DAT.a1B2c3", "HD340.DAT.toolong7", "usnocap1.txt.x1y2z3"}) {
    fs::last_write_time(name, old);
  }
  files.WriteWhole("HD340.DAT", "x");
  EXPECT_FALSE(fs::exists("HD340.DAT.a1B2c3"));
  EXPECT_TRUE(fs::exists("HD340.DAT.fresh1"));
  EXPECT_TRUE(fs::exists("HD340.DAT.toolong7"));
  EXPECT_TRUE(fs::exists("usnocap1.txt.x1y2z3"));
  // The same file goes once its own name is written, here by full path: the name is compared
  // without its folder, and the search is made in the folder of the written file.
  files.WriteWhole((dir_ / "usnocap1.txt").string(), "y");
  EXPECT_FALSE(fs::exists("usnocap1.txt.x1y2z3"));
}

TEST_F(CurrentDirFilesTest, WriteReplacesTheWholeFileAndKeepsItsMode) {
  std::ofstream("HD340.DAT") << "an older and much longer content";
  ASSERT_EQ(::chmod("HD340.DAT", 0640), 0);
  // The length is given because the text holds a zero byte, at which a plain literal would end: 3
  // letters, CR, LF, the zero and 5 letters make 11.
  files.WriteWhole("HD340.DAT", std::string("new\r\n\0bytes", 11));
  auto source = files.OpenForReading("HD340.DAT");
  EXPECT_EQ(ReadAll(*source), std::string("new\r\n\0bytes", 11));
  struct stat info {};
  ASSERT_EQ(::stat("HD340.DAT", &info), 0);
  // The new content takes the old file's place, yet the mode set above must still be there.
  EXPECT_EQ(info.st_mode & 0777, 0640U);
  // Nothing but the file itself is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
}

TEST_F(CurrentDirFilesTest, FailedWriteLeavesNoTemporaryFile) {
  EXPECT_EQ(FailureOf([&] { files.WriteWhole("missing/HD340.DAT", "x"); }), failure::kFileNotFound);
  fs::create_directory("HD340.DAT");  // a directory cannot be replaced by a file
  EXPECT_NE(FailureOf([&] { files.WriteWhole("HD340.DAT", "x"); }), 0);
  // The one entry is the directory made above; a temporary file left by the failed write would
  // make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
}

// The size is meant to take many buffers, so a source that stopped after its first one would fail
// here.
TEST_F(CurrentDirFilesTest, ReadsLargeFilesInFull) {
  const std::string big(100000, 'q');
  files.WriteWhole("big", big);
  auto source = files.OpenForReading("big");
  EXPECT_EQ(ReadAll(*source), big);
}

// Opening a pipe for reading normally waits for a writer, and /dev/zero never ends, so either
// would hang the caller. The link is judged by what it points to, and a missing name keeps its own
// failure number.
TEST_F(CurrentDirFilesTest, OnlyRegularFilesAreOpened) {
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  fs::create_symlink("/dev/zero", "zero");
  fs::create_directory("dir");
  EXPECT_EQ(FailureOf([&] { files.OpenForReading("pipe"); }), failure::kPathFileAccessError);
  EXPECT_EQ(FailureOf([&] { files.OpenForReading("zero"); }), failure::kPathFileAccessError);
  EXPECT_EQ(FailureOf([&] { files.OpenForReading("dir"); }), failure::kPathFileAccessError);
  EXPECT_EQ(FailureOf([&] { files.OpenForReading("absent"); }), failure::kFileNotFound);
}

TEST_F(CurrentDirFilesTest, RemoveDeletesAndReportsAbsence) {
  files.WriteWhole("f", "x");
  EXPECT_EQ(FailureOf([&] { files.Remove("f"); }), 0);
  EXPECT_FALSE(fs::exists("f"));
  EXPECT_EQ(FailureOf([&] { files.Remove("f"); }), failure::kFileNotFound);
}

// Several errors may share a number: a full disk and a used-up quota both give 61, and the two
// permission errors give 70, while a read-only file system has 75 to itself. The error can
// therefore not be worked back from the number.
TEST(FileFailureFor, MapsTheCommonErrors) {
  const std::pair<int, int> cases[] = {
      {ENOENT, 53}, {EEXIST, 58},  {ENOSPC, 61}, {EDQUOT, 61}, {EACCES, 70},       {EPERM, 70},
      {EROFS, 75},  {ENOTDIR, 76}, {EXDEV, 74},  {EIO, 72},    {ENAMETOOLONG, 64}, {EBADF, 5}};
  for (const auto& [error, number] : cases) EXPECT_EQ(FileFailureFor(error), number) << error;
}

}  // namespace
}  // namespace horodial::posix
