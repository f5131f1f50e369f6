// The terminal layer through the probe program: glyphs, colours, keys,
// the cursor, a resized window and the end signals.
#include <signal.h>

#include <gtest/gtest.h>

#include <cctype>

#include "tests/e2e/tmux_session.h"
#include "text/cp437.h"

namespace e2e {
namespace {

// The title the probe prints on row 1. The tests compare that row for equality, so this text and
// the probe's must stay the same letter for letter.
const char* const kProbeTitle = "Terminal probe: press keys, Ctrl-X ends";
constexpr int kKeysRow = 21;

// The blank put before the codes keeps a longer number from matching: a row ending in " 13" does
// not end with " 3". Only the end is compared because the probe cuts old codes off the front once
// the list is longer than 70 characters.
bool KeysEndWith(const PaneScreen& s, const std::string& codes) {
  std::string row = s.Row(kKeysRow), ending = " " + codes;
  return row.size() >= ending.size() && row.compare(row.size() - ending.size(), ending.size(), ending) == 0;
}

class ProbeTest : public ::testing::TestWithParam<const char*> {
 protected:
  // Starting the probe is the last step of SetUp on purpose: a skip or a failed ASSERT inside
  // StartProbe returns from that helper alone, and googletest then leaves out the test body.
  void SetUp() override { StartProbe(""); }
  void StartProbe(const std::string& options) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    tmux.Start(PROBE_BINARY, options, GetParam());
    ASSERT_TRUE(tmux.WaitForText("KEYS:", screen)) << screen.Dump();
  }
  // Types the key and waits until the keys row ends with the codes.
  void Type(const std::string& send, bool literal, const std::string& codes) {
    if (literal) tmux.SendText(send);
    else tmux.SendKeys(send);
    // The wait looks only at the end of the row, so a key whose codes already stand there would
    // pass before it arrives. Two calls in a row therefore need different codes.
    EXPECT_TRUE(tmux.WaitFor([&](const PaneScreen& s) { return KeysEndWith(s, codes); }, screen))
        << send << " should end the keys with " << codes << ":\n" << screen.Row(kKeysRow);
  }
  TmuxSession tmux;
  PaneScreen screen;
};

class PollingProbeTest : public ProbeTest {
 protected:
  void SetUp() override { StartProbe("--poll"); }
};

class DiscardingProbeTest : public ProbeTest {
 protected:
  void SetUp() override { StartProbe("--discard"); }
};

// The places repeat the probe's own arithmetic: 32 glyphs a row from row 3 and 16 colours a row
// from row 12. Byte 65 is at row 5, column 2, and attribute 0x1F (31) at row 13, column 16.
TEST_P(ProbeTest, EveryCodePage437GlyphAndEveryColour) {
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(screen.Text(3 + byte / 32, 1 + byte % 32, 1), platform::Cp437ToUtf8(uint8_t(byte)))
        << "byte " << byte;
  for (int attr = 0; attr < 128; ++attr)
    EXPECT_EQ(screen.Attr(12 + attr / 16, 1 + attr % 16), attr) << "attribute " << attr;
  EXPECT_EQ(screen.Row(1), kProbeTitle);
  EXPECT_EQ(screen.Attr(1, 1), 0x1F);
  EXPECT_EQ(screen.Row(25), "Bottom row");
  // No key has been typed yet, so the cursor stands right after the five characters of "KEYS:".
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
  // The order of the table matters for "€x": the 196 in its codes is left by the "─" before it, so
  // "196 120" shows that the euro sign added no code and only the x did.
  for (const Key& key : keys) Type(key.send, key.literal, key.codes);
  tmux.SendKeys("C-x");
  ASSERT_TRUE(tmux.WaitForExit(screen)) << screen.Dump();
}

// A window smaller than the screen shows the size it needs instead, and
// keys typed there do nothing; at 80 x 25 the whole screen is back.
TEST_P(ProbeTest, ASmallWindowShowsTheSizeNeededAndThenAllAgain) {
  tmux.Resize(40, 10);
  EXPECT_TRUE(tmux.WaitForText("40 x 10. Please enlarge it.", screen)) << screen.Dump();
  EXPECT_TRUE(screen.Contains("This program needs a terminal of 80 x 25")) << screen.Dump();
  EXPECT_FALSE(screen.Contains(kProbeTitle)) << screen.Dump();
  // Esc first: a resize while curses waits for the rest of an escape
  // sequence is only seen with the next key.
  tmux.SendKeys("Escape");
  tmux.SendText("a");
  tmux.Resize(50, 12);  // still too small: the keys were read there
  EXPECT_TRUE(tmux.WaitForText("50 x 12.", screen)) << screen.Dump();
  tmux.Resize(80, 25);
  EXPECT_TRUE(tmux.WaitForText("Bottom row", screen)) << screen.Dump();
  EXPECT_EQ(screen.Row(1), kProbeTitle);
  EXPECT_EQ(screen.Attr(25, 1), 0x70);
  // Neither the Escape nor the "a" typed in the small window was recorded, and the "b" that
  // follows shows that keys count again.
  EXPECT_EQ(screen.Row(kKeysRow), "KEYS:");
  Type("b", true, "98");
}

void EndBySignal(TmuxSession& tmux, int signal) {
  pid_t probe = tmux.ProgramPid();
  // ProgramPid gives 0 when it finds no child, and kill with 0 would signal the test's own process
  // group.
  ASSERT_GT(probe, 0);
  ASSERT_EQ(kill(probe, signal), 0);
  PaneScreen screen;
  // WaitForExit looks for "[exit 0]", so the probe has to catch the signal and return from main.
  // Killed outright by SIGTERM, it would show 143 (128 + 15) and this wait would fail.
  ASSERT_TRUE(tmux.WaitForExit(screen)) << screen.Dump();
  SCOPED_TRACE(screen.Dump());
  EXPECT_FALSE(tmux.AlternateScreenOn());
  EXPECT_EQ(screen.Row(1), kProbeTitle);
  EXPECT_EQ(screen.Row(23), "ENDED BY SIGNAL");
}

TEST_P(ProbeTest, SigtermRestoresTheTerminalAndEnds) { EndBySignal(tmux, SIGTERM); }
TEST_P(ProbeTest, SighupRestoresTheTerminalAndEnds) { EndBySignal(tmux, SIGHUP); }

// Most of these keys reach the terminal as several bytes, and Escape alone is the byte that Up,
// M-c and C-End begin with. Each must still come out of PollKey as one key, with no stray 27
// before it.
TEST_P(PollingProbeTest, PolledKeysArriveWhole) {
  Type("Up", false, "-72");
  Type("Escape", false, "27");
  Type("M-c", false, "-46");
  Type("C-End", false, "-117");
  Type("é", true, "130");
}

// Keys typed while the program is busy are dropped by DiscardWaiting.
TEST_P(DiscardingProbeTest, KeysTypedAheadAreDiscarded) {
  Type("a", true, "97");
  ASSERT_TRUE(tmux.WaitForText("PAUSED", screen)) << screen.Dump();
  // Both keys have to arrive within the probe's pause of half a second, which is why the test
  // waits for "PAUSED" before it sends them.
  tmux.SendText("b");
  tmux.SendKeys("Up");
  ASSERT_TRUE(tmux.WaitForText("READY", screen)) << screen.Dump();
  // With 99 directly after 97, neither the "b" (98) nor Up (-72) got through.
  Type("c", true, "97 99");
}

std::string TerminalName(const ::testing::TestParamInfo<const char*>& info) {
  // Test names may hold only letters, digits and underscores, so "tmux-256color" becomes
  // "tmux_256color".
  std::string name = info.param;
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Terminals, ProbeTest, ::testing::Values("tmux-256color", "screen"), TerminalName);
INSTANTIATE_TEST_SUITE_P(Terminals, PollingProbeTest, ::testing::Values("tmux-256color"), TerminalName);
INSTANTIATE_TEST_SUITE_P(Terminals, DiscardingProbeTest, ::testing::Values("tmux-256color"), TerminalName);

}  // namespace
}  // namespace e2e
