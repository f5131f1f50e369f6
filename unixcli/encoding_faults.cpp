/*
 * Finds where a text is not valid UTF-8 or holds a character that code page 437 lacks, decoding
 * the source piece by piece and handing each fault to a callback. The sequence being decoded lives
 * in variables outside the read loop, so it may run across the border of two pieces. FirstNotUtf8
 * uses the same walk and heeds one of the two kinds of fault.
 */
#include "unixcli/encoding_faults.h"

#include <cstdio>
#include <string_view>

#include "text/cp437.h"

namespace unixcli {
namespace {

constexpr size_t kPiece = 64 * 1024;
constexpr std::string_view kNotUtf8 = "not valid UTF-8";

}  // namespace

std::string NotInCodePage(char32_t c) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", unsigned(c));
  return std::string(number) + " '" + platform::Utf8OfCharacter(c) + "' is not in code page 437";
}

void ForEachEncodingFault(platform::HostSource& source,
                          const std::function<bool(const EncodingFault&)>& each) {
  source.Seek(0);
  platform::TextPosition place;
  size_t needed = 0;  // its continuation bytes still to come
  char32_t c = 0, least = 0;
  bool atStart = true;
  std::string piece(kPiece, '\0');
  bool going = true;
  // place does not move within a sequence, so a broken one is told at its first byte and takes up
  // one column.
  auto invalid = [&] {
    going = each({place, std::string(kNotUtf8)});
    ++place.column;
    needed = 0;
  };
  while (going) {
    piece.resize(kPiece);
    piece.resize(source.Read(piece.data(), kPiece));
    if (piece.empty()) break;
    std::string_view text(piece);
    if (atStart && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    atStart = false;
    for (size_t i = 0; i < text.size() && going; ++i) {
      const char ch = text[i];
      const uint8_t b = uint8_t(ch);
      if (needed > 0) {
        if ((b & 0xC0) == 0x80) {
          c = c << 6 | (b & 0x3F);
          if (--needed > 0) continue;
          if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) invalid();
          else {
            // c is at least 0x80 here, so a result of 0 cannot be the byte of a NUL character.
            if (platform::ByteOfCharacter(c) == 0) going = each({place, NotInCodePage(c)});
            ++place.column;
          }
          continue;
        }
        invalid();  // cut short; this byte begins anew
      }
      if (b < 0x80) {
        if (b == '\n') {
          ++place.line;
          place.column = 1;
        } else {
          ++place.column;
        }
      } else if (b >= 0xC2 && b <= 0xF4) {
        needed = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        least = needed == 3 ? 0x10000 : needed == 2 ? 0x800 : 0x80;
        // Keeps the payload bits of the first byte: E2 82 AC begins with 2, grows to 0x82 and ends
        // as 0x20AC.
        c = b & (0x3F >> needed);
      } else {
        invalid();
      }
    }
  }
  // The text ended inside a sequence.
  if (needed > 0 && going) invalid();
}

std::optional<platform::TextPosition> FirstNotUtf8(platform::HostSource& source) {
  std::optional<platform::TextPosition> first;
  ForEachEncodingFault(source, [&](const EncodingFault& fault) {
    // A character that the code page lacks is still valid UTF-8 and is passed over.
    if (fault.message == kNotUtf8) first = fault.place;
    return !first;
  });
  return first;
}

}  // namespace unixcli
