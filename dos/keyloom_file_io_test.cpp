#include "dos/keyloom_file_io.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "compiler/conversion.h"
#include "dos/machine/dos_names.h"
#include "dos/terminal/keyboard.h"
#include "dos/terminal/presenter.h"
#include "tests/support/file_faults.h"
#include "tests/support/memory_io.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/script_keyboard.h"
#include "tests/support/test_machine.h"

namespace compiler {
namespace {

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("src.txt", "0123456789");
    ASSERT_TRUE(machine_.files.OpenRead(platform::Files::kSource, dosDir_ + "SRC.TXT"));
    ASSERT_TRUE(machine_.files.Create(platform::Files::kDestination, dosDir_ + "OUT.WPM"));
  }
  void TearDown() override { machine_.files.CloseAll(); }

  testing_support::ScratchDir dir_;
  std::string dosDir_ = platform::DosFromHost(dir_.path()) + "\\", sourceName_ = "SRC.TXT";
  testing_support::TestMachine tm_;
  platform::Machine& machine_ = tm_.machine;
  ReportState report_;
  FileIo io_{machine_, report_, sourceName_};

  std::string Read(const std::string& name) { return dir_.Read(name); }
};

TEST_F(FileIoTest, SourceReadsPastTheEndAreNotErrors) {
  char buffer[16];
  EXPECT_EQ(io_.SourceLength(), 10);
  EXPECT_EQ(io_.ReadSource(buffer, sizeof buffer), 10u);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  EXPECT_EQ(machine_.error.Raw(), 0);
}

TEST_F(FileIoTest, ReportFailuresDoNotFailTheNextBlockWrite) {
  machine_.programDirectory = dosDir_ + "NO\\SUCH\\";
  io_.RecordUnknownCode("{FOO}", 0);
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
  EXPECT_EQ(machine_.files.Length(platform::Files::kDestination),
            int64_t(platform::GatheringWriter::kSize));  // eight blocks in one write
  const uint8_t last[2] = {0, 0};
  EXPECT_TRUE(io_.WriteMacro(last, sizeof last));
  EXPECT_TRUE(io_.FinishMacro());
  EXPECT_TRUE(machine_.files.Close(platform::Files::kDestination));
  EXPECT_EQ(Read("OUT.WPM"), expected + std::string(2, '\0'));
}

// Blocks made in the room of the macro file's buffer, with a few bytes to
// spare as the word buffer has them, still go out in writes of kSize.
TEST_F(FileIoTest, BlocksMadeInPlaceFillWholeWrites) {
  constexpr size_t kBlock = 8192, kRoom = kBlock + 10;
  std::string expected;
  for (int i = 0; i < 10; ++i) {
    uint8_t* room = io_.MacroRoom(kRoom);
    ASSERT_NE(room, nullptr);
    std::fill_n(room, kRoom, uint8_t('a' + i));
    EXPECT_TRUE(io_.WriteMacro(room, kBlock));
    expected.append(kBlock, char('a' + i));
    if (i == 7) {
      EXPECT_EQ(machine_.files.Length(platform::Files::kDestination),
                int64_t(expected.size()));  // eight blocks, one write
    }
  }
  const uint8_t last[2] = {0, 0};
  EXPECT_TRUE(io_.WriteMacro(last, sizeof last));
  EXPECT_TRUE(io_.FinishMacro());
  EXPECT_TRUE(machine_.files.Close(platform::Files::kDestination));
  EXPECT_EQ(Read("OUT.WPM"), expected + std::string(2, '\0'));
}

TEST_F(FileIoTest, AFullDiskIsSeenAtTheFinishAtTheLatest) {
  testing_support::FullDiskOrFault disk("OUT.WPM");
  disk.Serve(machine_.files);
  ASSERT_TRUE(machine_.files.Create(platform::Files::kDestination, disk.DosName()));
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

// A device failure while the source is read (here /proc/self/mem, whose
// first page is never mapped, answers EIO): the zeros "read" are not taken
// for the source's bytes, the failure stays recorded, and the macro fails at
// its finish, so that it is reported.
TEST_F(FileIoTest, ADeviceFailureReadingTheSourceIsReported) {
  ASSERT_TRUE(machine_.files.OpenRead(platform::Files::kSource, "C:\\PROC\\SELF\\MEM"));
  char buffer[16];
  EXPECT_EQ(io_.ReadSource(buffer, sizeof buffer), 0u);
  EXPECT_EQ(machine_.error.Raw(), platform::ErrorState::kCritical);
  EXPECT_FALSE(io_.FinishMacro());
}

// The pair's own FileIo, with the source file cut short by another program
// just after its length was taken.
class ShrinkingSource : public ConversionIo {
 public:
  ShrinkingSource(FileIo& io, std::string path, size_t kept)
      : io_(io), path_(std::move(path)), kept_(kept) {}
  int64_t SourceLength() override {
    int64_t length = io_.SourceLength();
    std::filesystem::resize_file(path_, kept_);
    return length;
  }
  size_t ReadSource(char* buffer, size_t count) override { return io_.ReadSource(buffer, count); }
  void SeekSource(int64_t offset) override { io_.SeekSource(offset); }
  void CloseSource() override { io_.CloseSource(); }
  bool WriteMacro(const uint8_t* bytes, size_t count) override {
    return io_.WriteMacro(bytes, count);
  }
  bool FinishMacro() override { return io_.FinishMacro(); }
  void RecordUnknownCode(std::string_view text, int64_t offset) override {
    io_.RecordUnknownCode(text, offset);
  }

 private:
  FileIo& io_;
  std::string path_;
  size_t kept_;
};

// A source that shrinks while it is compiled ends where its bytes end: the
// macro holds the words of what is left and nothing for what is gone.
TEST_F(FileIoTest, ASourceThatShrinksWhileItIsReadEndsWhereItsBytesEnd) {
  for (size_t kept : {size_t(5000), size_t(4096), size_t(100), size_t(0)}) {
    SCOPED_TRACE(kept);
    dir_.Write("src.txt", std::string(20000, 'a'));
    ASSERT_TRUE(machine_.files.OpenRead(platform::Files::kSource, dosDir_ + "SRC.TXT"));
    ASSERT_TRUE(machine_.files.Create(platform::Files::kDestination, dosDir_ + "OUT.WPM"));
    ShrinkingSource source(io_, dir_.path() + "/src.txt", kept);
    CompilerState state;
    const SourceKind kind = ConvertSource(state, source);
    machine_.files.Close(platform::Files::kDestination);
    machine_.files.CloseAll();
    CompilerState expectedState;
    testing_support::MemoryIo expected(std::string(kept, 'a'));
    EXPECT_EQ(kind, ConvertSource(expectedState, expected));
    EXPECT_EQ(Read("OUT.WPM"), expected.macro);
    EXPECT_EQ(machine_.error.Raw(), 0);
  }
}

}  // namespace
}  // namespace compiler
