#pragma once
// macro/: the WordPerfect 5.x macro format: words, names, header, signature, file type, char maps.
// May use: the C++ standard library only.
#include <cstdint>

namespace macro {

// A macro word: unsigned 16 bits, little-endian in files, classed by its
// high byte.
using Word = uint16_t;

constexpr Word kEndOfBody = 0x0000;
constexpr Word kTab = 0x0009;
constexpr Word kHardReturn = 0x000A;
constexpr uint8_t kKeyClass = 0x80;       // 0x80nn: a WordPerfect key
constexpr uint8_t kCommandClass = 0xFC;   // 0xFCnn: a macro programming command
constexpr uint8_t kKeyMacroClass = 0xFD;  // 0xFDnn: key macro n
constexpr uint8_t kAltClass = 0xFE;       // 0xFEnn: Alt with character nn
constexpr uint8_t kVariableClass = 0xFF;  // 0xFFnn: macro variable n

constexpr uint8_t HighByte(Word w) { return uint8_t(w >> 8); }
constexpr uint8_t LowByte(Word w) { return uint8_t(w & 0xFF); }
constexpr Word MakeWord(uint8_t high, uint8_t low) { return Word((high << 8) | low); }

// WordPerfect characters: character set 1 to 12 in the high byte.
constexpr bool IsWordPerfectCharacter(Word w) { return HighByte(w) >= 1 && HighByte(w) <= 0x0C; }

}  // namespace macro
