/*
 * Checks the two character maps against sample entries, then takes the bytes of each map to their
 * words and back. Words that neither map holds must give 0.
 */
#include "macro/char_maps.h"

#include <gtest/gtest.h>

namespace macro {
namespace {

TEST(CharMaps, ForwardSamples) {
  struct Case {
    uint8_t byte;
    Word word;
  };
  const Case control[] = {{0x01, 0x0507}, {0x09, 0x0401}, {0x0A, 0x0513}, {0x0D, 0x0509},
                          {0x1A, 0x0615}, {0x1F, 0x061E}};
  for (const Case& c : control) EXPECT_EQ(ControlCharacterWord(c.byte), c.word) << int(c.byte);
  const Case high[] = {{0x7C, 0x007C}, {0x7F, 0x050C}, {0x82, 0x0129}, {0x9B, 0x0413},
                       {0xB0, 0x0300}, {0xC8, 0x0318}, {0xE1, 0x0117}, {0xFE, 0x0402}};
  for (const Case& c : high) EXPECT_EQ(HighCharacterWord(c.byte), c.word) << int(c.byte);
}

TEST(CharMaps, BackwardsGivesTheByteOfEveryEntry) {
  for (int c = kControlFirst; c <= kControlLast; ++c)
    EXPECT_EQ(ControlCharacterFor(ControlCharacterWord(uint8_t(c))), c) << c;
  // Going there and back also shows that no two of these bytes share a word, since the lookup
  // could return only one of them.
  for (int c = 0x7F; c <= kHighLast; ++c)  // 0x7C - 0x7E are plain characters
    EXPECT_EQ(HighCharacterFor(HighCharacterWord(uint8_t(c))), c) << c;
}

TEST(CharMaps, BackwardsGivesZeroForWordsOutsideTheMaps) {
  // 0x0100 is the near miss: the high map holds other words of the form 0x01xx, such as 0x0117, so
  // the whole word has to match.
  for (Word w : {Word(0x0041), Word(0x0100), Word(0x0CFF), Word(0x8008), Word(0xFFFF)}) {
    EXPECT_EQ(ControlCharacterFor(w), 0) << w;
    EXPECT_EQ(HighCharacterFor(w), 0) << w;
  }
}

}  // namespace
}  // namespace macro
