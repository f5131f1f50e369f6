#pragma once
// Macro files as KL lays them out, spelled byte by byte here rather than
// built by the code under test.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Words as little-endian bytes.
std::string WordBytes(const std::vector<uint16_t>& words);

// The words of plain ASCII characters, one a character, as bytes.
std::string CharacterWords(std::string_view text);

// The 56 fixed bytes of prefix and index, the description packet (the
// description, at most 39 characters, and one or two NUL bytes to an even
// length), the body bytes and the closing word 0x0000.
std::string MacroFile(std::string_view description, std::string_view body);

// The same with the body given as words.
std::string MacroImage(std::string_view description, const std::vector<uint16_t>& body);

}  // namespace testing_support
