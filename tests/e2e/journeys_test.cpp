// Both programs in a real terminal: the opening screen in each palette, and
// the last screen left in view once the program has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/tmux_session.h"
#include "tests/support/macro_image.h"

namespace e2e {
namespace {

using testing_support::CharacterWords;
using testing_support::MacroFile;

struct Program {
  const char* binary;
  const char* product;
  int bannerColumn;
  const char* missingSource;
  const char* usageTitle;
  const char* sourceName;  // a source the program converts
  std::string sourceBytes;
  const char* outputName;  // its default output
};

const std::string kSmallMacro = MacroFile("", CharacterWords("Hi"));

const Program kKeyloom = {KL_BINARY, "Keyloom", 25, "NOSUCH.TXT", "KL.COM--The Keyloom",
                          "HELLO.TXT", "Hello{ENTER}", "HELLO.WPM"};
const Program kUnloom = {UNL_BINARY, "Unloom", 24, "NOSUCH.WPM", "UNL.COM--The Unloom",
                         "HI.WPM", kSmallMacro, "HI.TXT"};

struct Palette {
  uint8_t screen, highlight, farewell;
};
constexpr Palette kColour = {0x17, 0x71, 0x1F};
constexpr Palette kMonochrome = {0x07, 0x70, 0x0F};

struct Journey {
  const char* name;
  const Program* program;
  const char* options;
  const char* term;
  Palette palette;
};

std::string Banner(const Program& p) { return std::string("◄Welcome to the ") + p.product + "►"; }

class JourneyTest : public ::testing::TestWithParam<Journey> {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  TmuxSession tmux;
};

void ExpectOpeningScreen(const PaneScreen& s, const Journey& j) {
  const Program& p = *j.program;
  SCOPED_TRACE(s.Dump());
  EXPECT_EQ(s.Text(1, 1, 2), "┌─");
  EXPECT_EQ(s.Text(1, 80, 1), "┐");
  EXPECT_EQ(s.Text(12, 1, 1), "│");
  EXPECT_EQ(s.Text(12, 80, 1), "│");
  EXPECT_EQ(s.Text(24, 1, 1), "└");
  EXPECT_EQ(s.Text(24, 80, 1), "┘");
  EXPECT_EQ(s.Attr(1, 1), j.palette.screen);
  EXPECT_EQ(s.Attr(5, 40), j.palette.screen);
  int bannerLength = int(std::string("Welcome to the ").size() + std::string(p.product).size()) + 2;
  EXPECT_EQ(s.Text(1, p.bannerColumn, bannerLength), Banner(p));
  EXPECT_EQ(s.Attr(1, p.bannerColumn), j.palette.highlight);
  EXPECT_EQ(s.Attr(1, p.bannerColumn + bannerLength - 1), j.palette.highlight);
  EXPECT_EQ(s.Attr(1, p.bannerColumn + bannerLength), j.palette.screen);
  EXPECT_EQ(s.Text(24, 24, 14), "◄A Program by ");
  EXPECT_EQ(s.Attr(24, 24), j.palette.highlight);
  std::string note = std::string("NOTE: The ") + p.product + " system is using ";
  EXPECT_EQ(s.Text(22, 3, int(note.size())), note);
  EXPECT_EQ(s.Attr(22, 3), j.palette.screen);
  EXPECT_EQ(s.Text(22, 3 + int(note.size()), 2), "C:");
}

// With a source that does not exist the program shows its error over the
// opening screen and waits; a key brings back the form, Esc twice quits.
TEST_P(JourneyTest, OpeningScreenThenLastScreenLeftInView) {
  const Journey& j = GetParam();
  const Program& p = *j.program;
  tmux.Start(p.binary, std::string(j.options) + " " + p.missingSource, j.term);
  PaneScreen s;
  tmux.WaitFor([&](const PaneScreen& pane) {
    return (pane.Contains(Banner(p)) && pane.Contains("╔")) || pane.Contains("[exit ");
  }, s);
  ASSERT_FALSE(s.Contains("[exit ")) << "ended without waiting for a key:\n" << s.Dump();
  ASSERT_TRUE(s.Contains("╔")) << "no opening screen with a message box:\n" << s.Dump();
  ExpectOpeningScreen(s, j);

  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor([](const PaneScreen& pane) { return !pane.Contains("╔"); }, s));
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForText("continue.", s)) << s.Dump();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForExit(s)) << s.Dump();
  SCOPED_TRACE(s.Dump());
  EXPECT_FALSE(tmux.AlternateScreenOn());
  EXPECT_TRUE(s.Contains(std::string("Thanks for trying the ") + p.product + "."));
  EXPECT_EQ(s.Text(1, p.bannerColumn, 1), "◄");
  EXPECT_EQ(s.Attr(1, 1), j.palette.screen);
  EXPECT_EQ(s.Text(24, 1, 1), "└");
  EXPECT_EQ(s.Row(25), "[exit 0]");
}

const Journey kJourneys[] = {
    {"KlColour", &kKeyloom, "", "tmux-256color", kColour},
    {"KlColourWithEightColours", &kKeyloom, "", "screen", kColour},
    {"KlMonochromeOption", &kKeyloom, "/M", "tmux-256color", kMonochrome},
    {"KlTerminalWithoutColours", &kKeyloom, "", "xterm-mono", kMonochrome},
    {"KlVt100WithPaddedCapabilities", &kKeyloom, "", "vt100", kMonochrome},
    {"UnlColour", &kUnloom, "", "tmux-256color", kColour},
    {"UnlMonochromeOption", &kUnloom, "/m", "tmux-256color", kMonochrome},
};

INSTANTIATE_TEST_SUITE_P(Programs, JourneyTest, ::testing::ValuesIn(kJourneys),
                         [](const auto& info) { return std::string(info.param.name); });

class EndTest : public ::testing::TestWithParam<const Program*> {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  // Runs the program, which must end by itself, and captures the pane.
  PaneScreen RunToEnd(const std::string& arguments, const char* term = "tmux-256color") {
    tmux.Start(GetParam()->binary, arguments, term);
    PaneScreen s;
    EXPECT_TRUE(tmux.WaitForExit(s)) << "no end:\n" << s.Dump();
    return s;
  }
  TmuxSession tmux;
};

// A pair named on the command line converts without a question; the
// farewell screen stays.
TEST_P(EndTest, FarewellScreenStaysInTheTerminal) {
  const Program& p = *GetParam();
  std::ofstream(tmux.Directory() + "/" + p.sourceName, std::ios::binary) << p.sourceBytes;
  PaneScreen s = RunToEnd(p.sourceName);
  SCOPED_TRACE(s.Dump());
  EXPECT_TRUE(std::filesystem::exists(tmux.Directory() + "/" + p.outputName));
  EXPECT_NE(s.Row(1).find(std::string("Good-by from the ") + p.product), std::string::npos);
  EXPECT_EQ(s.Text(1, 1, 1), "┌");
  EXPECT_EQ(s.Attr(1, 1), kColour.farewell);
  EXPECT_EQ(s.Text(24, 1, 1), "└");
  EXPECT_EQ(s.Row(25), "[exit 0]");
}

// The usage text comes out on the plain terminal: curses never starts.
TEST_P(EndTest, UsageTextOnThePlainTerminal) {
  const Program& p = *GetParam();
  PaneScreen s = RunToEnd("/help");
  SCOPED_TRACE(s.Dump());
  EXPECT_EQ(s.Row(1), "");
  EXPECT_EQ(s.Row(2), p.usageTitle);
  EXPECT_FALSE(s.Contains("┌"));
  EXPECT_EQ(s.Attr(2, 1), 0x07);
}

// A terminal that cannot address the cursor gets the headless program: the
// boxes come out as lines, and at the end of its input it quits.
TEST_P(EndTest, DumbTerminalRunsHeadless) {
  const Program& p = *GetParam();
  tmux.Start(p.binary, p.missingSource, "dumb");
  PaneScreen s;
  ASSERT_TRUE(tmux.WaitForText("I am sorry, I cannot find ", s)) << s.Dump();
  tmux.SendKeys("C-d");  // end of input
  ASSERT_TRUE(tmux.WaitForExit(s)) << s.Dump();
  SCOPED_TRACE(s.Dump());
  EXPECT_EQ(s.Row(1), "The terminal (TERM=dumb) cannot address the cursor; nothing is drawn.");
  EXPECT_TRUE(s.Contains(std::string("Thanks for trying the ") + p.product + "."));
}

INSTANTIATE_TEST_SUITE_P(Programs, EndTest, ::testing::Values(&kKeyloom, &kUnloom),
                         [](const auto& info) { return std::string(info.param->product); });

}  // namespace
}  // namespace e2e
