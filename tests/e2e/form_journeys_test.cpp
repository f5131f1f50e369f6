// A person at the file form in a real terminal: a source typed in and the
// default destination taken, a wildcard batch through its confirmation box,
// the per-file questions of /V, and leaving through the quit confirmation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "tests/e2e/tmux_session.h"
#include "tests/support/macro_image.h"

namespace e2e {
namespace {

using testing_support::CharacterWords;
using testing_support::MacroFile;

// Runs of blanks as one: a box breaks its lines where the words allow.
std::string OneBlank(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string Padded(std::string text, size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// The text of the message box on the pane, its lines joined; "" without one.
std::string BoxText(const PaneScreen& s) {
  for (int row = 1; row <= 25; ++row)
    for (int left = 1; left <= 80; ++left) {
      if (s.Text(row, left, 1) != "╔") continue;
      int right = left + 1;
      while (right < 80 && s.Text(row, right, 1) != "╗") ++right;
      std::string text;
      for (int r = row + 1; r <= 25 && s.Text(r, left, 1) == "║"; ++r)
        text += " " + s.Text(r, left + 1, right - left - 1);
      return OneBlank(text);
    }
  return "";
}

const std::string kEnterMacroWord = "\x0A\x80";  // {ENTER}

class FormJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  std::string Path(const std::string& name) const { return tmux.Directory() + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The scratch folder as the programs name it: "C:\TMP\KL-E2E-AB12CD".
  std::string DosDirectory() const {
    std::string dos = "C:";
    for (char c : tmux.Directory())
      dos += c == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(c)));
    return dos;
  }
  bool Await(const std::string& text) {
    bool seen = tmux.WaitForText(text, screen);
    EXPECT_TRUE(seen) << "waiting for \"" << text << "\":\n" << screen.Dump();
    return seen;
  }
  bool AwaitBox(const std::string& text) {
    bool seen = tmux.WaitFor([&](const PaneScreen& s) { return BoxText(s) == OneBlank(text); },
                             screen);
    EXPECT_TRUE(seen) << "waiting for the box \"" << text << "\", shown:\n"
                      << BoxText(screen) << "\n" << screen.Dump();
    return seen;
  }
  // The program ended by itself and left its farewell screen in view.
  void ExpectFarewellLeftInView(const std::string& product) {
    ASSERT_TRUE(tmux.WaitForExit(screen)) << "no end:\n" << screen.Dump();
    SCOPED_TRACE(screen.Dump());
    EXPECT_FALSE(tmux.AlternateScreenOn());
    EXPECT_NE(screen.Row(1).find("Good-by from the " + product), std::string::npos);
    EXPECT_EQ(screen.Attr(1, 1), 0x1F);
    EXPECT_TRUE(screen.Contains("FINISHED!"));
    std::string thanks = "THANK YOU FOR USING THE " + product;
    for (char& c : thanks) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(screen.Contains(thanks));
    EXPECT_EQ(screen.Text(24, 1, 1), "└");
    EXPECT_EQ(screen.Row(25), "[exit 0]");
  }

  TmuxSession tmux;
  PaneScreen screen;
};

TEST_F(FormJourney, KlCompilesASourceTypedIntoTheForm) {
  Write("hello.txt", "Hello{ENTER}");
  tmux.Start(KL_BINARY, "");
  ASSERT_TRUE(Await("Enter the name of the source file that will be converted into a macro."));
  tmux.SendText("hello.txt");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(Await("Enter the name of the new macro file."));
  EXPECT_EQ(screen.Text(6, 18, 40), Padded(DosDirectory() + "\\HELLO.TXT", 40));
  EXPECT_EQ(screen.Text(8, 18, 40), Padded(DosDirectory() + "\\HELLO.WPM", 40));
  tmux.SendKeys("Enter");
  ExpectFarewellLeftInView("Keyloom");
  EXPECT_EQ(Read("HELLO.WPM"), MacroFile("", CharacterWords("Hello") + kEnterMacroWord));
  EXPECT_EQ(Read("hello.txt"), "Hello{ENTER}");
}

TEST_F(FormJourney, KlWildcardBatchThroughTheConfirmationBox) {
  Write("a.txt", "Hello{ENTER}");
  Write("b.txt", "Bye");
  Write("a.wpm", "an older macro");  // replaced, not joined by an A.WPM
  tmux.Start(KL_BINARY, "");
  ASSERT_TRUE(Await("Full path names and wildcards (* and ?) are permitted."));
  tmux.SendText("*.txt");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(AwaitBox(
      "You have elected to perform a wildcard operation:  2 files will be processed.  "
      "There are one or more macros matching the destination specification " +
      DosDirectory() + "\\*.WPM.  Press ENTER to proceed and overwrite any existing files, "
      "V to Verify before overwriting a file, ESC to revise the source specification, or any "
      "other key to edit the destination specification."));
  EXPECT_EQ(screen.Text(8, 5, 23), "Destination directory: ");
  EXPECT_EQ(screen.Text(8, 28, 40), Padded(DosDirectory() + "\\", 40));
  tmux.SendKeys("Enter");
  ExpectFarewellLeftInView("Keyloom");
  EXPECT_EQ(Read("a.wpm"), MacroFile("", CharacterWords("Hello") + kEnterMacroWord));
  EXPECT_FALSE(std::filesystem::exists(Path("A.WPM")));
  EXPECT_EQ(Read("B.WPM"), MacroFile("", CharacterWords("Bye")));
}

// Enter replaces, another key skips, S replaces and asks no more.
TEST_F(FormJourney, UnlAsciiWildcardRunAnswersThePerFileQuestions) {
  for (const char* name : {"A", "B", "C", "D"}) {
    Write(std::string(name) + ".WPM", MacroFile("", CharacterWords(std::string("Macro ") + name)));
    Write(std::string(name) + ".TXT", "old text");
  }
  tmux.Start(UNL_BINARY, "/A /V '*.WPM'");
  auto question = [&](const char* name) {
    return DosDirectory() + "\\" + name +
           ".TXT exists.  Press ENTER to Replace File, S to Stop Asking, ESC to Quit, any other "
           "key to advance to next file.";
  };
  ASSERT_TRUE(AwaitBox(question("A")));
  tmux.SendKeys("Enter");
  ASSERT_TRUE(AwaitBox(question("B")));
  tmux.SendText("n");
  ASSERT_TRUE(AwaitBox(question("C")));
  tmux.SendText("s");
  ExpectFarewellLeftInView("Unloom");
  EXPECT_EQ(Read("A.TXT"), "Macro A");
  EXPECT_EQ(Read("B.TXT"), "old text");
  EXPECT_EQ(Read("C.TXT"), "Macro C");
  EXPECT_EQ(Read("D.TXT"), "Macro D");
}

// Started in a window too small for the form, KL says what size it needs
// and takes no keys; made 80 x 25, the window shows the form, which works.
TEST_F(FormJourney, KlInASmallWindowAsksForTheSizeThenShowsTheForm) {
  Write("hello.txt", "Hello{ENTER}");
  tmux.Start(KL_BINARY, "", "tmux-256color", 60, 20);
  ASSERT_TRUE(Await("this one has 60 x 20. Please enlarge it."));
  EXPECT_TRUE(screen.Contains("This program needs a terminal of 80 x 25 characters or more;"));
  EXPECT_FALSE(screen.Contains("Keyloom"));
  // Esc first: a resize while curses waits for the rest of an escape
  // sequence is only seen with the next key.
  tmux.SendKeys("Escape");
  tmux.SendText("x");
  tmux.Resize(70, 22);  // still too small: the keys were read there
  ASSERT_TRUE(Await("70 x 22."));
  tmux.Resize(80, 25);
  ASSERT_TRUE(Await("Enter the name of the source file that will be converted into a macro."));
  EXPECT_EQ(screen.Text(1, 1, 1), "┌");
  EXPECT_EQ(screen.Text(24, 80, 1), "┘");
  EXPECT_NE(screen.Row(24).find("A Program by the Keyloom"), std::string::npos);
  EXPECT_EQ(screen.Text(6, 5, 30), Padded("Source File:", 30));  // nothing typed blind
  EXPECT_EQ(BoxText(screen), "");
  tmux.SendText("hello.txt");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(Await("Enter the name of the new macro file."));
  tmux.SendKeys("Enter");
  ExpectFarewellLeftInView("Keyloom");
  EXPECT_EQ(Read("HELLO.WPM"), MacroFile("", CharacterWords("Hello") + kEnterMacroWord));
}

// Declining the quit confirmation takes the field as typed; confirming it
// ends with the farewell box, and nothing was written.
TEST_F(FormJourney, EscAndTheQuitConfirmation) {
  Write("hello.txt", "Hello");
  tmux.Start(KL_BINARY, "");
  const std::string sourcePrompt =
      "Enter the name of the source file that will be converted into a macro.";
  const std::string quitQuestion = "Press ESC to Quit or any other key to continue.";
  ASSERT_TRUE(Await(sourcePrompt));
  tmux.SendText("hello.txt");
  tmux.SendKeys("Escape");
  ASSERT_TRUE(AwaitBox(quitQuestion));
  tmux.SendText("n");
  ASSERT_TRUE(Await("Enter the name of the new macro file."));
  EXPECT_EQ(BoxText(screen), "");
  EXPECT_EQ(screen.Text(8, 18, 40), Padded(DosDirectory() + "\\HELLO.WPM", 40));
  tmux.SendKeys("Up");
  ASSERT_TRUE(Await(sourcePrompt));
  tmux.SendKeys("Escape");
  ASSERT_TRUE(AwaitBox(quitQuestion));
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForExit(screen)) << screen.Dump();
  SCOPED_TRACE(screen.Dump());
  EXPECT_EQ(BoxText(screen),
            OneBlank("Thanks for trying the Keyloom.  ****** Please come back again. ******"));
  EXPECT_FALSE(tmux.AlternateScreenOn());
  EXPECT_TRUE(screen.Contains("Welcome to the Keyloom"));
  EXPECT_EQ(screen.Row(25), "[exit 0]");
  EXPECT_FALSE(std::filesystem::exists(Path("HELLO.WPM")));
}

// Names a shell gave on the command line: a destination that holds no
// macro is asked about before it is replaced (a key other than Enter goes
// to the field); three names only show the usage.
TEST_F(FormJourney, KlAsksBeforeItReplacesASourceNamedAsTheDestination) {
  Write("a.txt", "A{ENTER}");
  Write("b.txt", "B, a source");
  tmux.Start(KL_BINARY, "a.txt b.txt");
  ASSERT_TRUE(AwaitBox("Press ENTER to select " + DosDirectory() +
                       "\\B.TXT as your new macro file.  Be aware, however, that the present "
                       "contents of the macro will be overwritten.  Press any other key to edit "
                       "the file name."));
  tmux.SendText("x");
  ASSERT_TRUE(Await("Enter the name of the new macro file."));
  tmux.SendKeys("Escape");
  ASSERT_TRUE(Await("Enter the name of the source file that will be converted into a macro."));
  tmux.SendKeys("Escape");
  ASSERT_TRUE(AwaitBox("Press ESC to Quit or any other key to continue."));
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForExit(screen)) << screen.Dump();
  EXPECT_EQ(Read("b.txt"), "B, a source");
}

TEST_F(FormJourney, KlWithThreeNamesShowsTheUsage) {
  tmux.Start(KL_BINARY, "a.txt b.txt c.txt");
  ASSERT_TRUE(Await("[exit 0]"));
  EXPECT_TRUE(screen.Contains("More than two names: the shell may have expanded a wildcard."))
      << screen.Dump();
}

}  // namespace
}  // namespace e2e
