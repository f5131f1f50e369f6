/*
 * Checks the wrapping of the size notice at several widths: that lines fit, that sizes stay whole
 * and that overlong words are cut.
 */
#include "dos/terminal/size_notice.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// One blank between lines gives the original text back as long as lines were broken only at
// blanks.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

TEST(SizeNotice, NamesBothSizesInLinesThatFit) {
  const std::string whole =
      "This program needs a terminal of 80 x 25 characters or more; this one has 60 x 20. "
      "Please enlarge it.";
  // Even 11 columns hold the longest word, "characters", so nothing is cut at these widths.
  for (int columns : {200, 60, 20, 11}) {
    std::vector<std::string> lines = SizeNoticeLines(columns, 20);  // a terminal columns x 20
    for (const std::string& line : lines) EXPECT_LE(int(line.size()), columns) << line;
    std::string text = Joined(lines);
    if (columns == 60) {
      EXPECT_EQ(text, whole);
    }
    EXPECT_NE(text.find("80 x 25"), std::string::npos) << columns;
  }
  EXPECT_EQ(SizeNoticeLines(200, 20).size(), 1u);
  EXPECT_EQ(SizeNoticeLines(80, 24)[1], "80 x 24. Please enlarge it.");  // a size is not split
  // A word longer than the line is cut across lines.
  std::vector<std::string> narrow = SizeNoticeLines(4, 2);
  EXPECT_EQ(narrow[0], "This");
  EXPECT_EQ(narrow.back(), "it.");
  // The last three pieces are "enla", "rge" and "it.".
  EXPECT_EQ(narrow[narrow.size() - 3], "enla");
}

}  // namespace
}  // namespace platform
