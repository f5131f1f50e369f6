#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "macro/words.h"

namespace macro {

// Every WordPerfect 5.x file (macro or document) begins with the signature;
// the word at kFileTypeOffset names the product and the file type.
constexpr std::string_view kSignature = "\xFFWPC";
constexpr size_t kFileTypeOffset = 8;
constexpr uint16_t kMacroFileType = 0x0101;  // product 1 (WordPerfect), file type 1 (macro)
constexpr uint16_t kDocumentFileType = 0x0A01;  // product 1, file type 10 (document)

// Layout of the macro file header.
constexpr int kBodyPointerOffset = 4;
constexpr int kPacketLengthOffset = 28;
constexpr int kDescriptionOffset = 56;
constexpr int kFirstBodyWord = 29;  // byte 58, behind a header without description
constexpr int kMaxDescription = 39;

// Fills words 0 - 17 of a zeroed word buffer with the fixed header: body at
// offset 58, description packet of two NUL bytes.
void BuildHeader(Word* words);

// Packet length P for a description of length characters (0 = none).
int DescriptionPacketLength(int length);

// Stores a description of 1 to 39 characters in the header and returns the
// index of the first body word, (56 + P) / 2.
int PlaceDescription(Word* words, const std::string& description);

// Little-endian fields of a byte image; bytes beyond size read as 0.
uint16_t Read16(const uint8_t* bytes, size_t size, size_t offset);
uint32_t Read32(const uint8_t* bytes, size_t size, size_t offset);

}  // namespace macro
