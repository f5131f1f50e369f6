// The terminal layer through the probe program: glyphs, colours, keys,
// the cursor, a resized window and the end signals.
#include <signal.h>

#include <gtest/gtest.h>

#include <cctype>

#include "platform/cp437.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

const char* const kProbeTitle = "Terminal probe: press keys, Ctrl-X ends";
constexpr int kKeysRow = 21;

class ProbeTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    tmux.Start(PROBE_BINARY, "", GetParam());
    ASSERT_TRUE(tmux.WaitForText("KEYS:", screen)) << screen.Dump();
  }
  TmuxSession tmux;
  PaneScreen screen;
};

TEST_P(ProbeTest, EveryCodePage437GlyphAndEveryColour) {
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(screen.Text(3 + byte / 32, 1 + byte % 32, 1), platform::Cp437ToUtf8(uint8_t(byte)))
        << "byte " << byte;
  for (int attr = 0; attr < 128; ++attr)
    EXPECT_EQ(screen.Attr(12 + attr / 16, 1 + attr % 16), attr) << "attribute " << attr;
  EXPECT_EQ(screen.Row(1), kProbeTitle);
  EXPECT_EQ(screen.Attr(1, 1), 0x1F);
  EXPECT_EQ(screen.Row(25), "Bottom row");
  EXPECT_EQ(tmux.CursorPosition(), "21,6");
}

TEST_P(ProbeTest, KeysArriveAsDosKeyCodes) {
  struct Key {
    const char* send;
    bool literal;
    const char* codes;  // how the keys row ends afterwards
  } keys[] = {
      {"Up", false, "-72"},         {"Down", false, "-80"},       {"Left", false, "-75"},
      {"Right", false, "-77"},      {"Home", false, "-71"},       {"End", false, "-79"},
      {"PPage", false, "-73"},      {"NPage", false, "-81"},      {"IC", false, "-82"},
      {"DC", false, "-83"},         {"F1", false, "-59"},         {"F2", false, "-60"},
      {"F10", false, "-68"},        {"Enter", false, "13"},       {"Escape", false, "27"},
      {"BSpace", false, "8"},       {"Tab", false, "9"},          {"C-y", false, "25"},
      {"C-c", false, "3"},          {"M-c", false, "-46"},        {"M-r", false, "-19"},
      {"M-x", false, "-45"},        {"C-End", false, "-117"},     {"Escape", false, "27"},
      {"a", true, "97"},            {"Z", true, "90"},            {"é", true, "130"},
      {"─", true, "196"},           {"€x", true, "196 120"},      {"ß", true, "225"},
  };
  for (const Key& key : keys) {
    if (key.literal) tmux.SendText(key.send);
    else tmux.SendKeys(key.send);
    std::string ending = std::string(" ") + key.codes;
    EXPECT_TRUE(tmux.WaitFor(
        [&](const PaneScreen& s) {
          std::string row = s.Row(kKeysRow);
          return row.size() >= ending.size() && row.compare(row.size() - ending.size(), ending.size(), ending) == 0;
        },
        screen))
        << key.send << " should end the keys with" << ending << ":\n" << screen.Row(kKeysRow);
  }
  tmux.SendKeys("C-x");
  ASSERT_TRUE(tmux.WaitForExit(screen)) << screen.Dump();
}

TEST_P(ProbeTest, ResizedWindowShowsWhatFitsAndThenAllAgain) {
  tmux.Resize(40, 10);
  EXPECT_TRUE(tmux.WaitFor([](const PaneScreen& s) { return s.Row(11).empty() && s.Row(1) == kProbeTitle; },
                           screen))
      << screen.Dump();
  std::string lastGlyphRow;  // screen row 10, the last that fits
  for (int byte = 224; byte < 256; ++byte) lastGlyphRow += platform::Cp437ToUtf8(uint8_t(byte));
  EXPECT_EQ(screen.Text(10, 1, 32), lastGlyphRow);
  tmux.Resize(80, 25);
  EXPECT_TRUE(tmux.WaitForText("Bottom row", screen)) << screen.Dump();
  EXPECT_EQ(screen.Row(1), kProbeTitle);
  EXPECT_EQ(screen.Attr(25, 1), 0x70);
}

void EndBySignal(TmuxSession& tmux, int signal) {
  pid_t probe = tmux.ProgramPid();
  ASSERT_GT(probe, 0);
  ASSERT_EQ(kill(probe, signal), 0);
  PaneScreen screen;
  ASSERT_TRUE(tmux.WaitForExit(screen)) << screen.Dump();
  SCOPED_TRACE(screen.Dump());
  EXPECT_FALSE(tmux.AlternateScreenOn());
  EXPECT_EQ(screen.Row(1), kProbeTitle);
  EXPECT_EQ(screen.Row(23), "ENDED BY SIGNAL");
}

TEST_P(ProbeTest, SigtermRestoresTheTerminalAndEnds) { EndBySignal(tmux, SIGTERM); }
TEST_P(ProbeTest, SighupRestoresTheTerminalAndEnds) { EndBySignal(tmux, SIGHUP); }

INSTANTIATE_TEST_SUITE_P(Terminals, ProbeTest,
                         ::testing::Values("tmux-256color", "screen"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace e2e
