#pragma once
// Checks on the document text UNL writes.
#include <cstddef>
#include <string_view>

namespace testing_support {

// The offset of the first byte from 0x80 up that is neither a hard space nor
// part of a whole tab code or extended-character code, or npos.
inline size_t FirstStrayHighByte(std::string_view text) {
  static constexpr std::string_view kTabCode("\xC1\0\0\0\0\0\0\0\xC1", 9);
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80 || b == 0xA0) {
      ++i;
    } else if (b == 0xC1 && text.substr(i, 9) == kTabCode) {
      i += 9;
    } else if (b == 0xC0 && i + 3 < text.size() &&
               static_cast<unsigned char>(text[i + 3]) == 0xC0) {
      i += 4;
    } else {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace testing_support
