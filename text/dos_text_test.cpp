#include "text/dos_text.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DosText, UpperCasesAsciiLettersAlone) {
  // The neighbours of 'a' and 'z' and code page 437's accented letters stay.
  EXPECT_EQ(UpperAscii("`az{ c:\\dir\\x.txt \x81\x82\xA4"), "`AZ{ C:\\DIR\\X.TXT \x81\x82\xA4");
  EXPECT_EQ(UpperAscii('\xE1'), '\xE1');
}

TEST(DosText, WildcardsAndCarets) {
  EXPECT_TRUE(HasWildcard("*.TXT"));
  EXPECT_TRUE(HasWildcard("A?.TXT"));
  EXPECT_FALSE(HasWildcard("A.TXT"));
  EXPECT_FALSE(HasWildcard(""));
  EXPECT_EQ(WithoutCarets("Press ^ESC^ to quit^^"), "Press ESC to quit");
}

}  // namespace
}  // namespace platform
