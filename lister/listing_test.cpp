/*
 * Checks the listings that ListMacroBytes makes of macro bytes, as a document and as ASCII text.
 * Small inputs built in memory cover the empty macro, refused input and one word of several kinds,
 * compared with whole listings. Macros from a corpus directory, found through KL_SOURCE_DIR, are
 * then listed and checked for their prefix, stray bytes, beginnings and ends. Both corpus tests
 * skip when that directory is not there.
 */
#include "lister/listing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/document_check.h"
#include "tests/support/macro_image.h"

namespace lister {
namespace {

using testing_support::FirstStrayHighByte;
using testing_support::MacroImage;

const std::string kPrefix(kDocumentPrefix.begin(), kDocumentPrefix.end());

TEST(ListMacroBytes, AnEmptyMacroIsThePrefixOrAnEmptyFile) {
  const std::string empty = MacroImage("", {});
  EXPECT_EQ(ListMacroBytes(empty, OutputMode::kDocument), kPrefix);
  // An empty listing is still a result: a refusal, as in the next test, holds no string and would
  // not equal "".
  EXPECT_EQ(ListMacroBytes(empty, OutputMode::kAscii), "");
}

TEST(ListMacroBytes, RefusesWhatIsNoMacro) {
  EXPECT_FALSE(ListMacroBytes("", OutputMode::kAscii));
  // The explicit length keeps the zero bytes, at the first of which a plain literal would end.
  EXPECT_FALSE(ListMacroBytes(std::string("\xFFWPC\x3A\0\0\0\x01", 9), OutputMode::kAscii));
}

TEST(ListMacroBytes, ADescribedMacroInBothModes) {
  const std::string macro = MacroImage("Greeting", {0x8008, 'H', 'i', 0x0009, 0xFC11, 0x000A, 0xFF03});
  // The modes differ in three ways here: a document has the nine-byte tab code for 0x0009, a bare
  // line feed for 0x000A and hard spaces inside names, where ASCII has a tab, CR LF and blanks.
  // The literal is split before "3}" because the 3 would otherwise be read as part of the hex
  // escape.
  EXPECT_EQ(ListMacroBytes(macro, OutputMode::kDocument),
            kPrefix + "{DESCRIPTION}Greeting~\n{Home}Hi" + std::string("\xC1\0\0\0\0\0\0\0\xC1", 9) +
                "{END\xA0WHILE}\n{VAR\xA0" "3}");
  EXPECT_EQ(ListMacroBytes(macro, OutputMode::kAscii),
            "{DESCRIPTION}Greeting~\r\n{Home}Hi\t{END WHILE}\r\n{VAR 3}");
}

std::filesystem::path CorpusDir() {
  const char* source = std::getenv("KL_SOURCE_DIR");
  return source ? std::filesystem::path(source) / ".." / "shared" / "corpus" / "wpm" : "";
}

// A file that cannot be opened gives an empty string, which ListMacroBytes refuses, so the
// caller's ASSERT_TRUE fails.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ListMacroBytes, EveryCorpusMacroLists) {
  const std::filesystem::path dir = CorpusDir();
  if (dir.empty() || !std::filesystem::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  int listed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string macro = ReadFile(entry.path());
    std::optional<std::string> doc = ListMacroBytes(macro, OutputMode::kDocument);
    std::optional<std::string> ascii = ListMacroBytes(macro, OutputMode::kAscii);
    ASSERT_TRUE(doc && ascii);
    EXPECT_EQ(doc->substr(0, 76), kPrefix);
    EXPECT_EQ(FirstStrayHighByte(doc->substr(76)), std::string::npos);
    EXPECT_GT(ascii->size(), 100u);
    ++listed;
  }
  // Without the count, an empty directory would pass; a macro added to the corpus must be counted
  // here.
  EXPECT_EQ(listed, 8);
}

TEST(ListMacroBytes, CorpusListingsCheckedByHand) {
  const std::filesystem::path dir = CorpusDir();
  if (dir.empty() || !std::filesystem::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
  struct Case {
    const char* file;
    std::string asciiStart;
    std::string asciiEnd;
  } cases[] = {
      // Description stored without padding, even body start.
      {"MP.WPM",
       "{DESCRIPTION}MorePerfect On~\r\n{IF}{STATE}&4~\r\n\t{CANCEL OFF}\r\n"
       "\t{ON NOT FOUND}{GO}missing~~\r\n",
       "\t\t{PROMPT}ERROR: File not found -- MP.WPK~{QUIT}\r\n{END IF}"},
      // Version 0.0, a one-byte description packet, the body at 57.
      {"BORDER50.WPM", "{Format}17.25{Enter}\r\n.25{Enter}\r\n{Enter}\r\n25.5{Enter}\r\n", ""},
      // Version 1.1, the body at 77.
      {"BORDER.WPM",
       "{DESCRIPTION}Placing Border in WP~\r\n{DISPLAY OFF}{Format}17.25{Enter}\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::optional<std::string> ascii = ListMacroBytes(ReadFile(dir / c.file), OutputMode::kAscii);
    ASSERT_TRUE(ascii);
    EXPECT_EQ(ascii->substr(0, c.asciiStart.size()), c.asciiStart);
    // Must stop the test when it fails, since the unsigned subtraction below would wrap on a
    // shorter listing.
    ASSERT_GE(ascii->size(), c.asciiEnd.size());
    EXPECT_EQ(ascii->substr(ascii->size() - c.asciiEnd.size()), c.asciiEnd);
  }
}

}  // namespace
}  // namespace lister
