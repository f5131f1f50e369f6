/*
 * Tests FileIo on real files in a temporary directory, reached through DOS names. SetUp opens the
 * source and the destination on the machine, and each test then acts through io_ and looks at the
 * machine's error state, the report state or the bytes on disk. Because writes are gathered, the
 * failure tests look for the error at FinishMacro and not at WriteMacro.
 */
#include "compiler/file_io.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dos_names.h"
#include "platform/keyboard.h"
#include "platform/presenter.h"

namespace compiler {
namespace {

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp puts the final name into it.
    char pattern[] = "/tmp/klfXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    dosDir_ = platform::DosFromHost(dir_) + "\\";
    std::ofstream(dir_ + "/src.txt", std::ios::binary) << "0123456789";
    // The host file is src.txt; opening it as SRC.TXT relies on the DOS name lookup ignoring case.
    ASSERT_TRUE(machine_.files.OpenRead(platform::Files::kSource, dosDir_ + "SRC.TXT"));
    ASSERT_TRUE(machine_.files.Create(platform::Files::kDestination, dosDir_ + "OUT.WPM"));
  }
  void TearDown() override {
    machine_.files.CloseAll();
    std::filesystem::remove_all(dir_);
  }

  std::string dir_, dosDir_, sourceName_ = "SRC.TXT";
  platform::ScriptKeyboard keys_;
  platform::Presenter presenter_;
  std::ostringstream out_;
  // Members are built in the order declared, so the keyboard, presenter and stream must stand
  // above the machine, and io_ below everything it is given.
  platform::Machine machine_{keys_, presenter_, out_};
  ReportState report_;
  FileIo io_{machine_, report_, sourceName_};

  std::string Read(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(FileIoTest, SourceReadsPastTheEndAreNotErrors) {
  char buffer[16];
  EXPECT_EQ(io_.SourceLength(), 10);
  EXPECT_EQ(io_.ReadSource(buffer, sizeof buffer), 10u);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  EXPECT_EQ(machine_.error.Raw(), 0);
}

TEST_F(FileIoTest, ReportFailuresDoNotFailTheNextBlockWrite) {
  // Points the report at a directory that does not exist, so recording the code fails. The code is
  // still counted, and the error state must be back at 0 before the macro write.
  machine_.programDirectory = dosDir_ + "NO\\SUCH\\";
  io_.RecordUnknownCode("{FOO}");
  EXPECT_EQ(report_.count, 1);
  EXPECT_TRUE(report_.noReport);
  EXPECT_EQ(machine_.error.Raw(), 0);
  const uint8_t block[4] = {1, 2, 3, 4};
  EXPECT_TRUE(io_.WriteMacro(block, sizeof block));
}

TEST_F(FileIoTest, AnEarlierErrorDoesNotFailABlockWrite) {
  machine_.error.Override(platform::ErrorState::kShortRead);
  const uint8_t block[2] = {1, 2};
  EXPECT_TRUE(io_.WriteMacro(block, sizeof block));
}

TEST_F(FileIoTest, BlocksAreGatheredAndAllWrittenByTheFinish) {
  std::vector<uint8_t> block(8192);
  std::string expected;
  for (int i = 0; i < 10; ++i) {
    std::fill(block.begin(), block.end(), uint8_t('a' + i));
    EXPECT_TRUE(io_.WriteMacro(block.data(), block.size()));
    expected.append(block.begin(), block.end());
  }
  // Ten blocks are 81920 bytes: the first 65536 are on disk by now, and the other 16384 wait for
  // FinishMacro.
  EXPECT_EQ(Read("OUT.WPM").size(), platform::GatheringWriter::kSize);  // eight blocks in one write
  const uint8_t last[2] = {0, 0};
  EXPECT_TRUE(io_.WriteMacro(last, sizeof last));
  EXPECT_TRUE(io_.FinishMacro());
  EXPECT_EQ(Read("OUT.WPM"), expected + std::string(2, '\0'));
}

TEST_F(FileIoTest, AFullDiskIsSeenAtTheFinishAtTheLatest) {
  // Replaces the destination from SetUp with the host's /dev/full, which accepts being opened but
  // fails each write for lack of space.
  ASSERT_TRUE(machine_.files.Create(platform::Files::kDestination, "C:\\DEV\\FULL"));
  const uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_TRUE(io_.WriteMacro(block, sizeof block));
  EXPECT_FALSE(io_.FinishMacro());
  EXPECT_EQ(machine_.error.Raw(), platform::ErrorState::kShortWrite);
}

TEST_F(FileIoTest, AFailedBlockWriteIsSeen) {
  machine_.files.Close(platform::Files::kDestination);
  const uint8_t block[2] = {1, 2};
  EXPECT_TRUE(io_.WriteMacro(block, sizeof block));  // held back
  EXPECT_FALSE(io_.FinishMacro());
  EXPECT_NE(machine_.error.Raw(), 0);
}

}  // namespace
}  // namespace compiler
