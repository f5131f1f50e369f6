/*
 * Turns UTF-8 or code page 437 text into code page 437 bytes, with a CR before every LF, and such
 * bytes back into either encoding. Both directions keep what a piece of input leaves open (a
 * partial UTF-8 sequence, a CR) in members, so the text may be cut at any byte between calls.
 * Finish has to follow the last piece, because only then is it known that nothing more completes
 * it.
 */
#include "platform/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace platform {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// These bytes go out as their own code and not as a glyph, so a tab (0x09) stays a tab in UTF-8.
bool IsControl(uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// The glyphs beyond U+007F with their bytes, sorted for the search.
using GlyphIndex = std::vector<std::pair<char32_t, uint8_t>>;
GlyphIndex MakeGlyphIndex() {
  GlyphIndex index;
  for (int byte = 1; byte < 256; ++byte) {
    char32_t glyph = Cp437ToUnicode(uint8_t(byte));
    if (glyph >= 0x80) index.push_back({glyph, uint8_t(byte)});
  }
  std::sort(index.begin(), index.end());
  return index;
}

std::optional<uint8_t> ByteOfGlyph(char32_t c) {
  static const GlyphIndex index = MakeGlyphIndex();
  // Byte 0 sorts before any other byte paired with c, so the search lands on the first entry for
  // that glyph.
  auto it = std::lower_bound(index.begin(), index.end(), std::pair<char32_t, uint8_t>{c, 0});
  if (it == index.end() || it->first != c) return std::nullopt;
  return it->second;
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The UTF-8 of every byte, made once.
std::array<std::string, 256> MakeUtf8Table() {
  std::array<std::string, 256> table;
  for (int byte = 0; byte < 256; ++byte)
    AppendUtf8(IsControl(uint8_t(byte)) ? char32_t(byte) : Cp437ToUnicode(uint8_t(byte)),
               table[size_t(byte)]);
  return table;
}
const std::array<std::string, 256> kUtf8OfByte = MakeUtf8Table();

}  // namespace

void AppendUtf8OfCp437(uint8_t byte, std::string& out) { out += kUtf8OfByte[byte]; }

bool TextDecoder::Fail(Fault fault) {
  fault_ = fault;
  return false;
}

// One decoded character: line ends, then the byte of its glyph.
bool TextDecoder::Character(char32_t c, std::string& out) {
  if (c == char32_t(kLf)) {
    // A CR is added only where none came just before: "a\n" gives "a\r\n", while "a\r\n" stays as
    // it is.
    if (!afterCr_) out += kCr;
    out += kLf;
    afterCr_ = false;
    ++position_.line;
    position_.column = 1;
    return true;
  }
  afterCr_ = c == char32_t(kCr);
  if (c < 0x80) {
    out += char(c);
  } else if (encoding_ == TextEncoding::kCp437) {
    out += char(c);
  } else {
    std::optional<uint8_t> byte = ByteOfGlyph(c);
    if (!byte) return Fail(Fault::kNotInCodePage);
    out += char(*byte);
  }
  // Counted only after success, so after a failed lookup the position still names the character
  // that has no byte.
  ++position_.column;
  return true;
}

bool TextDecoder::Decode(std::string_view in, std::string& out) {
  if (fault_ != Fault::kNone) return false;
  out.reserve(out.size() + in.size() + in.size() / 8);
  const auto* p = reinterpret_cast<const uint8_t*>(in.data());
  const auto* end = p + in.size();
  while (p < end) {
    // A run of plain characters goes across as it is.
    if (needed_ == 0) {
      const uint8_t* run = p;
      while (run < end && *run < 0x80 && *run != uint8_t(kLf) && *run != uint8_t(kCr)) ++run;
      if (run != p) {
        out.append(reinterpret_cast<const char*>(p), size_t(run - p));
        position_.column += run - p;
        afterCr_ = false;
        p = run;
        continue;
      }
    }
    const uint8_t b = *p++;
    if (encoding_ == TextEncoding::kCp437 || (needed_ == 0 && b < 0x80)) {
      if (!Character(b, out)) return false;
      continue;
    }
    if (needed_ > 0) {
      if ((b & 0xC0) != 0x80) return Fail(Fault::kNotUtf8);
      // Each continuation byte adds six bits: E2 94 80 goes 0x2, 0x94, 0x2500.
      pending_ = pending_ << 6 | (b & 0x3F);
      if (--needed_ > 0) continue;
      // least_ refuses overlong forms: E0 80 AF gives 0x2F, below 0x800. F4 90 80 80 gives
      // 0x110000, past the last code point.
      if (pending_ < least_ || pending_ > 0x10FFFF || (pending_ >= 0xD800 && pending_ <= 0xDFFF))
        return Fail(Fault::kNotUtf8);
      if (!Character(pending_, out)) return false;
      continue;
    }
    // C0 and C1 could only start overlong forms, and 80 to BF cannot start a character.
    if (b >= 0xC2 && b <= 0xDF) {
      pending_ = b & 0x1F, needed_ = 1, least_ = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      pending_ = b & 0x0F, needed_ = 2, least_ = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      pending_ = b & 0x07, needed_ = 3, least_ = 0x10000;
    } else {
      return Fail(Fault::kNotUtf8);
    }
  }
  return true;
}

bool TextDecoder::Finish() {
  if (fault_ != Fault::kNone) return false;
  // Input that ends inside a sequence is a fault too.
  return needed_ == 0 || Fail(Fault::kNotUtf8);
}

namespace {

// The length of the run at p that goes across unchanged: bytes below 0x80
// (any byte in code page 437 output) other than CR.
size_t PlainRun(const char* p, size_t n, bool anyByte) {
  constexpr uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
  const uint64_t stop = anyByte ? 0 : kHigh;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    const uint64_t cr = w ^ (kOnes * uint8_t(kCr));
    // A CR byte is zero in cr, and the subtraction sets the high bit of a zero byte. The word is
    // only known to hold a stop, so the byte loop below finds the exact place.
    if (((cr - kOnes) & ~cr & kHigh) != 0 || (w & stop) != 0) break;
  }
  while (i < n && p[i] != kCr && (anyByte || uint8_t(p[i]) < 0x80)) ++i;
  return i;
}

}  // namespace

void TextEncoder::Encode(std::string_view in, std::string& out) {
  out.reserve(out.size() + in.size() + in.size() / 2);
  const bool anyByte = encoding_ == TextEncoding::kCp437;
  for (size_t i = 0; i < in.size();) {
    const char ch = in[i];
    if (heldCr_) {
      heldCr_ = false;
      if (ch == kLf) {
        if (crlf_) out += kCr;
        out += kLf;
        ++i;
        continue;
      }
      // The held CR was not part of a line end. ch is still handled below, and may itself be a CR
      // to hold.
      out += kCr;
    }
    const size_t run = PlainRun(in.data() + i, in.size() - i, anyByte);
    if (run > 0) {
      out.append(in.data() + i, run);
      i += run;
    } else if (ch == kCr) {
      heldCr_ = true;
      ++i;
    } else {
      out += kUtf8OfByte[uint8_t(ch)];
      ++i;
    }
  }
}

void TextEncoder::Finish(std::string& out) {
  if (heldCr_) out += kCr;
  heldCr_ = false;
}

}  // namespace platform
