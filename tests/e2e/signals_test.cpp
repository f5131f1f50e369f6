// Signals sent to the real program in a real terminal: every one that would
// end the process leaves the terminal as the shell had it, and SIGTERM stops
// a long conversion between two blocks without leaving its partial output.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct SignalCase {
  const char* name;
  std::vector<int> signals;        // more than one: sent together while the program is stopped
  std::vector<std::string> exits;  // what the shell may report
};

class EndingSignalTest : public ::testing::TestWithParam<SignalCase> {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  TmuxSession tmux;
};

// The form waits for a key when the signals arrive.
TEST_P(EndingSignalTest, LeavesTheTerminalAsTheShellHadIt) {
  const SignalCase& c = GetParam();
  tmux.Start(KL_BINARY, "");
  PaneScreen s;
  ASSERT_TRUE(tmux.WaitForText("Source File:", s)) << s.Dump();
  pid_t kl = tmux.ProgramPid();
  ASSERT_GT(kl, 0);
  if (c.signals.size() > 1) kill(kl, SIGSTOP);
  for (int signal : c.signals) ASSERT_EQ(kill(kl, signal), 0);
  if (c.signals.size() > 1) kill(kl, SIGCONT);
  ASSERT_TRUE(tmux.WaitForText("[exit ", s)) << s.Dump();
  SCOPED_TRACE(s.Dump());
  bool expectedExit = false;
  for (const std::string& exit : c.exits) expectedExit |= s.Contains(exit);
  EXPECT_TRUE(expectedExit);
  EXPECT_FALSE(tmux.AlternateScreenOn());
  EXPECT_TRUE(tmux.LineModeOn());
}

const SignalCase kSignalCases[] = {
    {"Quit", {SIGQUIT}, {"[exit 0]"}},
    {"BrokenPipe", {SIGPIPE}, {"[exit 0]"}},
    {"User1", {SIGUSR1}, {"[exit 0]"}},
    {"Alarm", {SIGALRM}, {"[exit 0]"}},
    {"Interrupt", {SIGINT}, {"[exit 0]"}},
    {"Terminate", {SIGTERM}, {"[exit 0]"}},
    {"RealTime", {SIGRTMIN + 1}, {"[exit 0]"}},
    {"SegmentationFault", {SIGSEGV}, {"[exit 139]"}},
    {"Abort", {SIGABRT}, {"[exit 134]"}},
    {"TwoAtOnce", {SIGUSR1, SIGUSR2}, {"[exit 138]", "[exit 140]"}},
};

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest, ::testing::ValuesIn(kSignalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 200 KiB of text, then 64 GiB of NUL bytes (a sparse file), which compile to
// nothing: the conversion runs for many seconds with its output begun.
TEST(LongConversion, SigtermEndsItBetweenBlocksAndRemovesThePartialOutput) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  const std::string source = tmux.Directory() + "/BIG.TXT", output = tmux.Directory() + "/BIG.WPM";
  std::ofstream(source, std::ios::binary) << std::string(200 * 1024, 'A');
  fs::resize_file(source, uintmax_t(64) << 30);
  tmux.Start(KL_BINARY, "BIG.TXT");
  PaneScreen s;
  pid_t kl = 0;
  for (int i = 0; i < 500 && (kl = tmux.ProgramPid()) <= 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(kl, 0);
  // However the test ends, the conversion does not run on.
  struct KillUnlessEnded {
    pid_t pid;
    bool ended = false;
    ~KillUnlessEnded() {
      if (!ended) kill(pid, SIGKILL);
    }
  } guard{kl};
  ASSERT_TRUE(tmux.WaitForText("Creating ", s)) << s.Dump();
  std::error_code ec;
  for (int i = 0; i < 500 && fs::file_size(output, ec) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(fs::file_size(output, ec), 0u);
  ASSERT_EQ(kill(kl, SIGTERM), 0);
  ASSERT_TRUE(guard.ended = tmux.WaitForExit(s)) << s.Dump();
  SCOPED_TRACE(s.Dump());
  EXPECT_FALSE(fs::exists(output));
  EXPECT_TRUE(s.Contains("│Creating C:\\TMP\\KL-E2E-"));  // drawn before the conversion began
  EXPECT_FALSE(tmux.AlternateScreenOn());
  EXPECT_TRUE(tmux.LineModeOn());
}

}  // namespace
}  // namespace e2e
