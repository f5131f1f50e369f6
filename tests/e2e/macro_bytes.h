#pragma once
// Macro files as KL writes them, for checking the bytes of its outputs.
#include <string>

namespace e2e {

// A macro without description: the 56 fixed bytes of prefix and index, two
// NUL bytes, the body (little-endian words) and the closing word 0x0000.
inline std::string MacroFile(const std::string& body) {
  static const std::string kPrefix = std::string(
      "\xFFWPC\x3A\0\0\0\x01\x01\x01\x01\0\0\0\0\xFB\xFF\x04\0\x28\0\0\0\0\0\x01\0\x02\0\0\0"
      "\x38\0\0\0", 36) + std::string(22, '\0');
  return kPrefix + body + std::string(2, '\0');
}

// The words of plain ASCII characters, one a character.
inline std::string CharacterWords(const std::string& text) {
  std::string words;
  for (char c : text) words += std::string{c, '\0'};
  return words;
}

}  // namespace e2e
