/*
 * Checks that listing output reaches the destination file through FileSink, and that a failed
 * write is recorded. The first test goes through TextOutput onto a disk that takes no more, the
 * second writes to the sink directly.
 */
#include "dos/unloom_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/machine/dos_names.h"
#include "dos/machine/files.h"
#include "tests/support/file_faults.h"
#include "tests/support/scratch_dir.h"

namespace lister {
namespace {

TEST(TextOutput, AShortWriteRecordsDiskFull) {
  testing_support::ScratchDir dir;
  testing_support::FullDiskOrFault disk("OUT.TXT");
  platform::ErrorState error;
  platform::Files files(error);
  disk.Serve(files);
  ASSERT_TRUE(files.Create(platform::Files::kDestination, disk.DosName()));
  TextOutput out;
  FileSink sink(files, platform::Files::kDestination);
  out.sink = &sink;
  ASSERT_TRUE(out.ObtainBuffer());
  BeginTextOutput(out, "text");
  // The text is short, so the write that fails may come only with this last flush.
  FinalWrite(out);
  EXPECT_EQ(error.Raw(), platform::ErrorState::kShortWrite);
  // The last piece counts as written even though the disk fell short; the error state alone tells
  // of the failure.
  EXPECT_TRUE(out.lastPieceWritten);
}

TEST(FileSink, WritesEachPieceAsItComes) {
  testing_support::ScratchDir dir;
  const std::string name = dir.path() + "/OUT.TXT";
  platform::ErrorState error;
  platform::Files files(error);
  ASSERT_TRUE(files.Create(platform::Files::kDestination, platform::DosFromHost(name)));
  FileSink sink(files, platform::Files::kDestination);
  std::string text;
  for (int i = 0; i < 3; ++i) {
    // Each piece has a letter of its own, so pieces that were lost or swapped would show in the
    // final comparison.
    const std::string piece(kFlushUnit, char('a' + i));
    sink.Write(reinterpret_cast<const uint8_t*>(piece.data()), piece.size());
    text += piece;
    // The length is checked while the file is still open, which proves that no piece is held back
    // until the close.
    EXPECT_EQ(files.Length(platform::Files::kDestination), int64_t(text.size()));
  }
  files.Close(platform::Files::kDestination);
  EXPECT_EQ(dir.Read("OUT.TXT"), text);
  EXPECT_EQ(error.Raw(), 0);
}

}  // namespace
}  // namespace lister
