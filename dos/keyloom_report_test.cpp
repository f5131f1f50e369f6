/*
 * Checks the report functions on a real file in a scratch directory, comparing its bytes, the
 * count and the machine's error number. The fixture makes that directory the program directory, so
 * kl.err lands there. ReportBytes closes the files before it reads, so reporting can go on
 * afterwards only with a new ReportState or a reopened file. The Summary test calls SummaryText
 * alone and needs no machine.
 */
#include "dos/keyloom_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dos/machine/dos_names.h"
#include "dos/terminal/keyboard.h"
#include "dos/terminal/presenter.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/script_keyboard.h"
#include "tests/support/test_machine.h"

namespace compiler {
namespace {

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override { machine_.programDirectory = platform::DosFromHost(dir_.path()) + "\\"; }
  void TearDown() override { machine_.files.CloseAll(); }
  std::string ReportBytes() {
    machine_.files.CloseAll();
    return dir_.Read("kl.err");
  }
  void WriteReport(const std::string& bytes) { dir_.Write("kl.err", bytes); }

  testing_support::ScratchDir dir_;
  testing_support::TestMachine tm_;
  platform::Machine& machine_ = tm_.machine;
};

const std::string kHeading = "The following possible errorcodes were found in ";

TEST_F(ReportTest, HeadingsPerSourceAndAppendingBehindCtrlZ) {
  // The Ctrl-Z run is shorter than the 48 bytes of kHeading, so the first heading covers it and
  // none is left in the expected bytes.
  WriteReport("old line\r\n\x1A\x1A\x1A\x1A\x1A\x1A\x1A\x1A\x1A\x1A\x1A\x1A\x1A\x1A\x1A\x1A\x1A\x1A");
  ReportState report;
  RecordUnknownCode(report, machine_, "C:\\A.TXT", "{FOO}");
  RecordUnknownCode(report, machine_, "C:\\A.TXT", "a}");
  RecordUnknownCode(report, machine_, "C:\\B.TXT", "{}");
  EXPECT_EQ(report.count, 3);
  EXPECT_EQ(report.path, machine_.programDirectory + "kl.err");
  EXPECT_EQ(machine_.error.Raw(), 0);
  std::string expected = "old line\r\n" + kHeading + "C:\\A.TXT:\r\n{FOO}\r\na}\r\n" + kHeading +
                         "C:\\B.TXT:\r\n{}\r\n";
  EXPECT_EQ(ReportBytes(), expected);

  // A second run appends behind the first.
  ReportState again;
  // A new state has named no source yet, so C:\A.TXT gets a second heading.
  RecordUnknownCode(again, machine_, "C:\\A.TXT", "{X}");
  EXPECT_EQ(ReportBytes(), expected + kHeading + "C:\\A.TXT:\r\n{X}\r\n");
}

TEST_F(ReportTest, TrailingCtrlZBeyondTheNewLinesStay) {
  WriteReport("x" + std::string(200, '\x1A'));
  ReportState report;
  RecordUnknownCode(report, machine_, "S", "{Q}");
  std::string lines = "x" + kHeading + "S:\r\n{Q}\r\n";
  // The text takes 1 + 48 + 4 + 5 = 58 of the 201 bytes; the other 143 stay Ctrl-Z, because
  // appending does not shorten the file.
  EXPECT_EQ(ReportBytes(), lines + std::string(201 - lines.size(), '\x1A'));
}

TEST_F(ReportTest, NoReportOnlyCounts) {
  ReportState report;
  report.noReport = true;
  for (int i = 0; i < 5; ++i) RecordUnknownCode(report, machine_, "S", "{Q}");
  EXPECT_EQ(report.count, 5);
  EXPECT_TRUE(report.path.empty());
  EXPECT_FALSE(dir_.Exists("kl.err"));
}

TEST_F(ReportTest, AFileThatCannotBeOpenedSwitchesReportingOff) {
  // This directory does not exist, so the first call fails to open the file and sets noReport; the
  // second only counts.
  machine_.programDirectory += "MISSING\\";
  machine_.error.Override(62);  // whatever was recorded before stays
  ReportState report;
  RecordUnknownCode(report, machine_, "S", "{Q}");
  RecordUnknownCode(report, machine_, "S", "{R}");
  EXPECT_EQ(report.count, 2);
  EXPECT_TRUE(report.noReport);
  EXPECT_TRUE(report.path.empty());
  EXPECT_EQ(machine_.error.Raw(), 62);
}

// A pair converted again after a full disk: its lines are cut back out of
// the report and its codes taken back from the count, so that they are
// listed and counted once, whether the report was opened by an earlier pair
// or by this one.
TEST_F(ReportTest, APairConvertedAgainListsItsCodesOnce) {
  // After an earlier pair the mark is offset 62 (5 + 48 + 4 + 5). Without one it is -1 until the
  // first code opens the file, then 5.
  for (bool earlierPair : {true, false}) {
    SCOPED_TRACE(earlierPair ? "opened by an earlier pair" : "opened by this pair");
    WriteReport("old\r\n");
    ReportState report;
    std::string expected = "old\r\n";
    if (earlierPair) {
      BeginPairReport(report);
      RecordUnknownCode(report, machine_, "A", "{A}");
      expected += kHeading + "A:\r\n{A}\r\n";
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (attempt > 0) {  // as the error recovery does before it converts the pair again
        machine_.files.CloseAll();
        // Reopening puts the end behind the failed attempt's lines, and the cut needs the open
        // slot and the old mark to remove them. BeginPairReport must follow the cut, or it would
        // mark the end of those lines instead.
        ASSERT_TRUE(OpenReportFile(report, machine_));
        CutReportBackToPair(report, machine_);
      }
      BeginPairReport(report);
      RecordUnknownCode(report, machine_, "B", "{B}");
      RecordUnknownCode(report, machine_, "B", "{C}");
    }
    // Three attempts record six codes and the two cuts take back four, which leaves two besides
    // the earlier pair's one.
    EXPECT_EQ(report.count, earlierPair ? 3 : 2);
    EXPECT_EQ(ReportBytes(), expected + kHeading + "B:\r\n{B}\r\n{C}\r\n");
    EXPECT_EQ(machine_.error.Raw(), 0);
  }
}

TEST(Summary, ThreeWordings) {
  ReportState one;
  one.count = 1;
  EXPECT_EQ(SummaryText(one, "C:\\TOOLS\\"),
            "Please check your source code.  An unknown code was found.  "
            "See C:\\TOOLS\\KL.ERR for details.");
  ReportState five;
  five.count = 5;
  five.noReport = true;
  EXPECT_EQ(SummaryText(five, "C:\\TOOLS\\"),
            "Please check your source code; 5 unknown codes were found.  ");
  five.noReport = false;
  EXPECT_EQ(SummaryText(five, "C:\\"),
            "Please check your source code; 5 unknown codes were found.  "
            "See C:\\KL.ERR for details.");
}

}  // namespace
}  // namespace compiler
