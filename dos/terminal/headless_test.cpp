#include "dos/terminal/headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace platform {
namespace {

// Box texts with the raw bytes of file names in them, as a batch run shows
// them: no byte reaches standard error as a terminal control.
TEST(HeadlessPresenter, EveryByteOfABoxComesOutAsItsGlyph) {
  struct Case {
    std::string box, line;
  } cases[] = {
      {"I am sorry, C:\\\x1B[0M.TXT does not ^appear^",
       "I am sorry, C:\\\u2190[0M.TXT does not appear"},
      {std::string("\x9B" "2J \x07\x08\x7F\r\0", 9), "\u00A22J \u2022\u25D8\u2302\u266A "},
      {"caf\xC3\xA9", "caf\u251C\u2310"},  // bytes of a UTF-8 name: code page 437, as on screen
  };
  for (const Case& c : cases) {
    std::FILE* errors = std::tmpfile();
    ASSERT_NE(errors, nullptr);
    HeadlessPresenter(errors).BoxText(c.box);
    std::rewind(errors);
    char buffer[256];
    std::string written(buffer, std::fread(buffer, 1, sizeof buffer, errors));
    std::fclose(errors);
    EXPECT_EQ(written, c.line + "\n");
  }
}

}  // namespace
}  // namespace platform
