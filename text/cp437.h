#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Code page 437 as shown on screen: every byte has a glyph, the control
// bytes 0x01 - 0x1F and 0x7F included (NUL shows as a blank).
char32_t Cp437ToUnicode(uint8_t byte);
// The glyph of a byte, UTF-8 encoded.
std::string Cp437ToUtf8(uint8_t byte);
// A character, UTF-8 encoded.
std::string Utf8OfCharacter(char32_t character);
// The byte whose glyph is the given character, if there is one.
std::optional<uint8_t> UnicodeToCp437(char32_t character);

}  // namespace platform
