/*
 * Checks the header byte for byte, then the description's place and padding at several lengths,
 * then reads past the end of an image. Words are turned into low-byte-first bytes, so the
 * expectations match the file's layout whatever the host's byte order.
 */
#include "macro/header.h"

#include <gtest/gtest.h>

#include <vector>

namespace macro {
namespace {

// The count is in words, and must not exceed the size of the vector; the result holds twice as
// many bytes.
std::vector<uint8_t> Bytes(const std::vector<Word>& words, size_t count) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < count; ++i) {
    bytes.push_back(LowByte(words[i]));
    bytes.push_back(HighByte(words[i]));
  }
  return bytes;
}

TEST(Header, FixedBytesOfAHeaderWithoutDescription) {
  std::vector<Word> words(40, 0);
  BuildHeader(words.data());
  const std::vector<uint8_t> expected = {
      0xFF, 'W', 'P', 'C', 58, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0,  // prefix
      0xFB, 0xFF, 4, 0, 40, 0, 0, 0, 0, 0,                     // index block header
      1, 0, 2, 0, 0, 0, 56, 0, 0, 0,                           // entry 1: description
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // entries 2 and 3
      0, 0,                                                    // empty packet
  };
  EXPECT_EQ(Bytes(words, kFirstBodyWord), expected);
}

TEST(Header, DescriptionPlacement) {
  // Odd and even lengths take different branches: 38 and 39 both need a packet of 40, so both
  // bodies start at 56 + 40 = 96.
  struct Case {
    int length, packet, bodyOffset;
  } cases[] = {{1, 2, 58}, {2, 4, 60}, {14, 16, 72}, {38, 40, 96}, {39, 40, 96}};
  for (const Case& c : cases) {
    std::vector<Word> words(60, 0);
    BuildHeader(words.data());
    std::string description;
    for (int i = 0; i < c.length; ++i) description += char('a' + i % 26);
    int body = PlaceDescription(words.data(), description);
    std::vector<uint8_t> bytes = Bytes(words, 60);
    SCOPED_TRACE(c.length);
    EXPECT_EQ(body * 2, c.bodyOffset);
    EXPECT_EQ(Read32(bytes.data(), bytes.size(), 4), uint32_t(c.bodyOffset));
    EXPECT_EQ(Read32(bytes.data(), bytes.size(), 28), uint32_t(c.packet));
    EXPECT_EQ(std::string(bytes.begin() + 56, bytes.begin() + 56 + c.length), description);
    // The bytes between the text and the body must be NUL: one for an odd length, two for an even
    // one.
    for (int i = 56 + c.length; i < c.bodyOffset; ++i) EXPECT_EQ(bytes[size_t(i)], 0) << i;
  }
}

TEST(Header, FieldsBeyondTheImageReadAsZero) {
  const uint8_t bytes[] = {0x34, 0x12, 0x78};
  EXPECT_EQ(Read16(bytes, 3, 0), 0x1234);
  EXPECT_EQ(Read16(bytes, 3, 2), 0x0078);
  // The third byte is the low byte of the upper half, and the missing fourth reads as 0.
  EXPECT_EQ(Read32(bytes, 3, 0), 0x00781234u);
  EXPECT_EQ(Read32(bytes, 3, 8), 0u);
}

}  // namespace
}  // namespace macro
