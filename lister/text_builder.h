#pragma once
#include <cstdint>
#include <string_view>

#include "lister/name_tables.h"

namespace lister {

// n in decimal, without leading zeros.
inline uint8_t* PutDecimal(uint8_t* p, unsigned n) {
  if (n >= 100) *p++ = uint8_t('0' + n / 100);
  if (n >= 10) *p++ = uint8_t('0' + n / 10 % 10);
  *p++ = uint8_t('0' + n % 10);
  return p;
}

// Builds a stored text byte by byte.
struct TextBuilder {
  LengthPrefixed text;
  TextBuilder& operator<<(uint8_t byte) {
    text.text[text.length++] = byte;
    return *this;
  }
  TextBuilder& operator<<(std::string_view bytes) {
    for (char c : bytes) *this << uint8_t(c);
    return *this;
  }
  TextBuilder& Decimal(unsigned n) {
    text.length = uint8_t(PutDecimal(text.text.data() + text.length, n) - text.text.data());
    return *this;
  }
};

}  // namespace lister
