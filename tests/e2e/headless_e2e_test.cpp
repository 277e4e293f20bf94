// Runs without a terminal: what reaches standard output and error, and the
// exit status.

#include <gtest/gtest.h>

#include "piped_run.h"
#include "program_run.h"
#include "scratch_dir.h"

namespace horodial::e2e {

namespace {

TEST(HeadlessTest, MissingSettingsFileEndsWithAMessageInsteadOfWaiting) {
  ScratchDir dir;
  const PipedResult run = RunPiped(HorodialCommand({"--simulate", "A"}), dir.Path(), Millis{10000});
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(*run.exitCode, 1);
  EXPECT_NE(run.err.find("waiting for a key"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("HD340.DAT"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);  // plain lines, no escape sequences
  // The title's rows went out as lines of UTF-8 glyphs.
  EXPECT_NE(run.out.find("  \u2554\u2554\u2554"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("3.41"), std::string::npos);
}

TEST(HeadlessTest, SilentModemEndsOnTheFatalReportWithAMessage) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const PipedResult run = RunPiped(HorodialCommand({"--simulate", "--sim-fault=silent-modem", "A"}),
                                   dir.Path(), Millis{20000});
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(*run.exitCode, 1);
  EXPECT_NE(run.out.find("Device timeout in line 150"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("MODEM NOT RESPONDING"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace horodial::e2e
