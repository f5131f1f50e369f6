#pragma once
#include <cstdint>

namespace dos {

// Palette slots the programs use.
enum Slot : int {
  kScreenColour = 0,
  kHighlightColour = 2,
  kBoxColour = 3,
  kFarewellBackground = 7,
  kEmphasisColour = 9,
  kThankYouColour = 11,
  kNoticeColour = 12,
  kFirstContactColour = 13,
  kSecondContactColour = 14,
};

constexpr uint8_t kShadowAttribute = 0x08;
constexpr uint8_t kKeepAttribute = 255;  // leave the attributes on screen

// Fifteen text attributes, chosen once at start-up.
struct Palette {
  uint8_t slot[15];
  uint8_t operator[](int s) const { return slot[s]; }
  static Palette Colour();
  static Palette Monochrome();
};

}  // namespace dos
