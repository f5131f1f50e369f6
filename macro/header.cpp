/*
 * Writes the fixed macro file header into a word buffer, adds an optional description and reads
 * little-endian fields back from bytes. BuildHeader must run first on a zeroed buffer, since
 * PlaceDescription overwrites two of its words and leaves the rest.
 */
#include "macro/header.h"

namespace macro {

void BuildHeader(Word* words) {
  words[0] = MakeWord('W', 0xFF);
  words[1] = MakeWord('C', 'P');
  words[2] = 58;        // body offset
  words[kFileTypeOffset / 2] = kMacroFileType;
  words[5] = 0x0101;    // version 1.1
  words[8] = 0xFFFB;    // index block marker
  words[9] = 4;         // entries in the block
  words[10] = 40;       // block size
  words[13] = 1;        // entry 1: the description packet
  words[14] = 2;        // its length
  words[16] = kDescriptionOffset;
}

int DescriptionPacketLength(int length) {
  if (length <= 0) return 2;
  // The packet is even and ends in at least one NUL: 1 gives 2, 2 gives 4, 39 gives 40.
  return (length % 2 == 1) ? length + 1 : length + 2;
}

int PlaceDescription(Word* words, const std::string& description) {
  int length = int(description.size());
  if (length > kMaxDescription) length = kMaxDescription;
  int packet = DescriptionPacketLength(length);
  words[kBodyPointerOffset / 2] = Word(kDescriptionOffset + packet);
  words[kPacketLengthOffset / 2] = Word(packet);
  for (int i = 0; i < length; ++i) {
    Word& w = words[(kDescriptionOffset + i) / 2];
    uint8_t byte = uint8_t(description[size_t(i)]);
    // Even characters fill the low byte and odd ones the high byte, each keeping the other half.
    w = (i % 2 == 0) ? Word((w & 0xFF00) | byte) : Word((w & 0x00FF) | (byte << 8));
  }
  return (kDescriptionOffset + packet) / 2;
}

uint16_t Read16(const uint8_t* bytes, size_t size, size_t offset) {
  // Each byte is checked alone, so a field cut by the end keeps its low byte.
  uint16_t lo = offset < size ? bytes[offset] : 0;
  uint16_t hi = offset + 1 < size ? bytes[offset + 1] : 0;
  return uint16_t(lo | (hi << 8));
}

uint32_t Read32(const uint8_t* bytes, size_t size, size_t offset) {
  return uint32_t(Read16(bytes, size, offset)) | (uint32_t(Read16(bytes, size, offset + 2)) << 16);
}

}  // namespace macro
