/*
 * Checks the code page 437 conversions in both directions. Landmark bytes are compared with fixed
 * glyphs, then the other bytes make a round trip, then characters outside the page must give no
 * byte. The width test alone depends on the process locale.
 */
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

namespace platform {
namespace {

TEST(Cp437, GlyphsOfLandmarkBytes) {
  struct Case {
    uint8_t byte;
    char32_t glyph;
    const char* utf8;
  } cases[] = {
      {0x00, U' ', " "},          {0x01, U'\u263A', "\u263A"}, {0x10, U'\u25BA', "\u25BA"},
      {0x11, U'\u25C4', "\u25C4"}, {0x1F, U'\u25BC', "\u25BC"}, {'A', U'A', "A"},
      {0x7F, U'\u2302', "\u2302"}, {0x82, U'\u00E9', "\u00E9"}, {0xB3, U'\u2502', "\u2502"},
      {0xC4, U'\u2500', "\u2500"}, {0xC9, U'\u2554', "\u2554"}, {0xCD, U'\u2550', "\u2550"},
      {0xD7, U'\u256B', "\u256B"}, {0xDA, U'\u250C', "\u250C"}, {0xE1, U'\u00DF', "\u00DF"},
      {0xFE, U'\u25A0', "\u25A0"}, {0xFF, U'\u00A0', "\u00A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << "byte " << int(c.byte);
    EXPECT_EQ(Cp437ToUtf8(c.byte), c.utf8) << "byte " << int(c.byte);
  }
}

TEST(Cp437, EveryByteButNulComesBackFromItsGlyph) {
  std::set<char32_t> seen;
  // Starts at 1 because 0x00 and 0x20 both show as U+0020, so NUL would count as a repeated glyph.
  for (int byte = 1; byte < 256; ++byte) {
    char32_t glyph = Cp437ToUnicode(uint8_t(byte));
    EXPECT_TRUE(seen.insert(glyph).second) << "byte " << byte << " repeats a glyph";
    EXPECT_EQ(UnicodeToCp437(glyph), std::optional<uint8_t>(uint8_t(byte))) << "byte " << byte;
  }
  // The shared blank resolves to the space, not to NUL.
  EXPECT_EQ(UnicodeToCp437(U' '), std::optional<uint8_t>(0x20));
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte) {
  for (char32_t c : {U'\u20AC', U'\u00E3', U'\u4E2D', U'\U0001F600'})
    EXPECT_EQ(UnicodeToCp437(c), std::nullopt) << "U+" << std::hex << uint32_t(c);
}

TEST(Cp437, EveryGlyphIsOneColumnWide) {
  // wcwidth follows LC_CTYPE; in the plain C locale it can give -1 for box-drawing glyphs.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(wcwidth(wchar_t(Cp437ToUnicode(uint8_t(byte)))), 1) << "byte " << byte;
  // The locale is process-wide, so it is put back for the tests that follow.
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace platform
