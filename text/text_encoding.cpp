#include "text/text_encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "text/cp437.h"
#include "text/wide_decoding.h"

#include "text/vector_loops.h"

namespace platform {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr uint64_t kOnes = 0x0101010101010101, kHighBits = 0x8080808080808080;

bool IsControl(uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// The bytes of w that equal b, as their high bits; exact up to the lowest.
uint64_t BytesEqual(uint64_t w, uint8_t b) {
  const uint64_t x = w ^ (kOnes * b);
  return (x - kOnes) & ~x & kHighBits;
}

// Characters read as another code page 437 byte than their own glyph's:
// WordPerfect's converters spell micro, phi and the bullet operator so.
struct GlyphAlias {
  char32_t character;
  uint8_t byte;
};
constexpr GlyphAlias kGlyphAliases[] = {
    {0x03BC, 0xE6},
    {0x03D5, 0xED},
    {0x22C5, 0xF9},
};

// The byte of every glyph beyond U+007F, by code point (0: none); every
// code point of two UTF-8 bytes has its place.
std::vector<uint8_t> MakeByteOfGlyph() {
  std::vector<uint8_t> table(0x800, 0);
  for (int byte = 1; byte < 256; ++byte) {
    char32_t glyph = Cp437ToUnicode(uint8_t(byte));
    if (glyph < 0x80) continue;
    if (table.size() <= glyph) table.resize(glyph + 1, 0);
    table[glyph] = uint8_t(byte);
  }
  for (const GlyphAlias& alias : kGlyphAliases) {
    if (table.size() <= alias.character) table.resize(alias.character + 1, 0);
    table[alias.character] = alias.byte;
  }
  return table;
}
// Made when first asked for: a run that decodes nothing never builds it.
const std::vector<uint8_t>& ByteOfGlyph() {
  static const std::vector<uint8_t> table = MakeByteOfGlyph();
  return table;
}

// The UTF-8 of every byte in a text: its length and bytes.
struct Utf8Of {
  uint8_t length;
  char bytes[3];
};
std::array<Utf8Of, 256> MakeUtf8Table() {
  std::array<Utf8Of, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t c = IsControl(uint8_t(byte)) ? char32_t(byte) : Cp437ToUnicode(uint8_t(byte));
    Utf8Of& u = table[size_t(byte)];
    if (c < 0x80) {
      u = {1, {char(c)}};
    } else if (c < 0x800) {
      u = {2, {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))}};
    } else {
      u = {3, {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))}};
    }
  }
  return table;
}
const std::array<Utf8Of, 256>& Utf8OfByte() {
  static const std::array<Utf8Of, 256> table = MakeUtf8Table();
  return table;
}

// Copies the plain bytes at p (below 0x80, or any byte when anyByte, but
// neither stop) to o, sixteen or eight at a time, up to the first other
// byte. o has room for sixteen bytes more than it takes.
void CopyPlain(const char*& p, const char* end, char*& o, bool anyByte, uint8_t stop1,
               uint8_t stop2) {
#if defined(KL_SSE2)
  const __m128i s1 = _mm_set1_epi8(char(stop1)), s2 = _mm_set1_epi8(char(stop2));
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
    unsigned special =
        unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, s1), _mm_cmpeq_epi8(v, s2))));
    if (!anyByte) special |= unsigned(_mm_movemask_epi8(v));
    if (special != 0) {
      const int plain = std::countr_zero(special);
      p += plain;
      o += plain;
      return;
    }
    p += 16;
    o += 16;
  }
#endif
  const uint64_t high = anyByte ? 0 : kHighBits;
  while (end - p >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    std::memcpy(o, &w, 8);
    const uint64_t special = (w & high) | BytesEqual(w, stop1) | BytesEqual(w, stop2);
    if (special != 0) {
      const int plain = std::countr_zero(special) / 8;
      p += plain;
      o += plain;
      return;
    }
    p += 8;
    o += 8;
  }
  while (p < end && uint8_t(*p) != stop1 && uint8_t(*p) != stop2 &&
         (anyByte || uint8_t(*p) < 0x80))
    *o++ = *p++;
}

// o moved on to next, unless a fault left it nullptr.
bool Advance(char*& o, char* next) {
  if (next == nullptr) return false;
  o = next;
  return true;
}

}  // namespace

void CountText(std::string_view piece, TextCounts& counts) {
  const char* p = piece.data();
  const char* const end = p + piece.size();
  bool crBefore = counts.crLast;
#if defined(KL_SSE2)
  // Byte lanes count up to 255 blocks, then are summed.
  const __m128i lf = _mm_set1_epi8(kLf), cr = _mm_set1_epi8(kCr), zero = _mm_setzero_si128();
  auto sum = [&](__m128i lanes) {
    const __m128i halves = _mm_sad_epu8(lanes, zero);
    return int64_t(_mm_cvtsi128_si32(halves) + _mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
  };
  __m128i crs = _mm_set_epi8(crBefore ? -1 : 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  __m128i high = zero;
  while (end - p >= 16) {
    __m128i loneLfs = zero;
    for (int n = 0; n < 255 && end - p >= 16; ++n, p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      high = _mm_or_si128(high, v);
      const __m128i crBeforeEach =
          _mm_or_si128(_mm_slli_si128(_mm_cmpeq_epi8(v, cr), 1), _mm_srli_si128(crs, 15));
      loneLfs = _mm_sub_epi8(loneLfs, _mm_andnot_si128(crBeforeEach, _mm_cmpeq_epi8(v, lf)));
      crs = _mm_cmpeq_epi8(v, cr);
    }
    counts.loneLfs += sum(loneLfs);
  }
  counts.high |= _mm_movemask_epi8(high) != 0;
  crBefore = (_mm_movemask_epi8(crs) & 0x8000) != 0;
#endif
  for (; p < end; ++p) {
    const uint8_t b = uint8_t(*p);
    counts.high |= b >= 0x80;
    counts.loneLfs += b == uint8_t(kLf) && !crBefore;
    crBefore = b == uint8_t(kCr);
  }
  counts.crLast = crBefore;
}

uint8_t ByteOfCharacter(char32_t c) {
  const std::vector<uint8_t>& byteOfGlyph = ByteOfGlyph();
  return c < byteOfGlyph.size() ? byteOfGlyph[c] : 0;
}

void AppendUtf8OfCp437(uint8_t byte, std::string& out) {
  const Utf8Of& u = Utf8OfByte()[byte];
  out.append(u.bytes, u.length);
}

bool TextDecoder::Fail(Fault fault) {
  fault_ = fault;
  return false;
}

char* TextDecoder::Character(char32_t c, char* o) {
  if (c == char32_t(kLf)) {
    if (!afterCr_) *o++ = kCr;
    *o++ = kLf;
    afterCr_ = false;
    ++position_.line;
    position_.column = 1;
    return o;
  }
  afterCr_ = c == char32_t(kCr);
  if (c < 0x80 || encoding_ == TextEncoding::kCp437) {
    *o++ = char(c);
    ++position_.column;
    return o;
  }
  return Glyph(c, o);
}

char* TextDecoder::Glyph(char32_t c, char* o) {
  const uint8_t byte = ByteOfCharacter(c);
  if (byte == 0) {
    faultCharacter_ = c;
    Fail(Fault::kNotInCodePage);
    return nullptr;
  }
  *o++ = char(byte);
  afterCr_ = false;
  ++position_.column;
  return o;
}

const char* TextDecoder::DecodeRuns(const char* p, const char* end, char*& o) {
  // Held here: the stores through out could reach the members and the table.
  char* out = o;
  int64_t line = position_.line;
  // The column is counted at the end from where the line starts in this
  // input: its bytes, less the second byte of every glyph of two.
  const char* lineStart = p;
  int64_t lineStartColumn = position_.column;
  const uint8_t* const byteOfGlyph = ByteOfGlyph().data();
  const bool cp437 = encoding_ == TextEncoding::kCp437;
  const char* const start = p;
  // The LF at p goes out as CR LF, or as LF behind a CR.
  auto lineEnd = [&](bool crBefore) {
    *out = kCr;
    out += !crBefore;
    *out++ = kLf;
    lineStart = ++p;
    lineStartColumn = 1;
    ++line;
  };
  // A whole two-byte UTF-8 sequence at p, its second byte there, of a glyph
  // that code page 437 has, as its byte; false for anything else.
  auto twoByteGlyph = [&] {
    const uint8_t b = uint8_t(p[0]), next = uint8_t(p[1]);
    if (uint8_t(b - 0xC2) > 0xDF - 0xC2 || (next & 0xC0) != 0x80) return false;
    const uint8_t byte = byteOfGlyph[(size_t(b) << 6) + next - 0x3080];  // the code point
    if (byte == 0) return false;
    *out++ = char(byte);
    p += 2;
    return true;
  };
  if (p != end && *p == kLf) lineEnd(afterCr_);  // from here on an LF has a byte before it
  bool stopped = false;
#if defined(KL_SSE2)
  // Block after block of sixteen bytes: its LFs and the leads of its
  // two-byte sequences found by its masks, and the bytes behind each of
  // them stored again where they now go. A plain block passes through as
  // it is; a glyph may take the first byte of the next block, which then
  // starts one byte later. Any other byte from 0x80 up stops the runs.
  const __m128i lf = _mm_set1_epi8(kLf);
  const __m128i beforeLead = _mm_set1_epi8(char(0xC1)), afterLead = _mm_set1_epi8(char(0xE0));
  const __m128i secondAfter = _mm_set1_epi8(char(0xC0));  // signed: below it, 0x80 - 0xBF
  const unsigned highBytes = cp437 ? 0 : 0xFFFF;
  // Up to until, while 48 bytes are left (the caller makes sure of the first).
  auto blocks16 = [&](const char* until) {
    const char* const last = std::min(until, end - 47);
    while (p < last) {
      const char* const block = p;
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
      const unsigned lfs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
      const unsigned high = unsigned(_mm_movemask_epi8(v)) & highBytes;
      if ((lfs | high) == 0) {  // a plain block, with no LF, goes through as it is
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
        p += 16;
        out += 16;
        continue;
      }
      const unsigned leads = unsigned(_mm_movemask_epi8(_mm_and_si128(
                                 _mm_cmpgt_epi8(v, beforeLead), _mm_cmplt_epi8(v, afterLead)))) &
                             highBytes;
      const unsigned seconds =
          unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(v, secondAfter))) & highBytes;
      // Where the bytes from 0x80 up are not leads each followed by one
      // second byte (0x80 - 0xBF): the stop is there, or at the lead before it.
      const unsigned afterLeads = (leads << 1) & 0xFFFF;
      unsigned bad = (high ^ (leads | seconds)) | (seconds ^ afterLeads);
      if ((leads & 0x8000) != 0 && (uint8_t(block[16]) & 0xC0) != 0x80) bad |= 0x8000;
      unsigned stop = 16;
      if (bad != 0) {
        stop = unsigned(std::countr_zero(bad));
        if (stop > 0) stop -= (leads >> (stop - 1)) & 1;
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
      for (unsigned events = (leads | lfs) & ((1u << stop) - 1); events != 0;
           events &= events - 1) {
        const char* at = block + std::countr_zero(events);
        out += at - p;
        p = at;
        if (*p == kLf) {
          lineEnd(p[-1] == kCr);
        } else {
          const uint8_t byte = byteOfGlyph[(size_t(uint8_t(p[0])) << 6) + uint8_t(p[1]) - 0x3080];
          if (byte == 0) {
            stopped = true;
            break;
          }
          *out++ = char(byte);
          p += 2;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
      }
      if (stopped) return;
      const char* const next = block + stop;
      if (p < next) {
        out += next - p;
        p = next;
      }
      if (stop < 16) {
        stopped = true;
        return;
      }
    }
  };
  // Where the processor has them, 64-byte blocks first; the sixteen-byte
  // ones take the next 64 bytes after each stop of those, then the wide
  // blocks go on.
  const bool wide = HasWideDecoding();
  for (;;) {
    if (wide) {
      DecodeCursor cursor{p, out, line, lineStart, p != start ? p[-1] == kCr : afterCr_};
      DecodeWideBlocks(cursor, end, cp437, byteOfGlyph + 0x80);
      if (cursor.line != line) lineStartColumn = 1;
      p = cursor.in, out = cursor.out, line = cursor.line, lineStart = cursor.lineStart;
    }
    if (end - p < 48) break;
    blocks16(wide ? p + 64 : end);
    if (stopped) break;
  }
#endif
  while (!stopped && p != end) {
    // A run of plain characters goes across as it is.
    CopyPlain(p, end, out, cp437, uint8_t(kLf), uint8_t(kLf));
    if (p == end) break;
    if (*p == kLf) lineEnd(p[-1] == kCr);
    else stopped = cp437 || end - p < 2 || !twoByteGlyph();
  }
  o = out;
  if (p != start) afterCr_ = p[-1] == kCr;
  position_.line = line;
  int64_t seconds = 0;
  if (!cp437)
    for (const char* q = lineStart; q < p; ++q) seconds += (uint8_t(*q) & 0xC0) == 0x80;
  position_.column = lineStartColumn + (p - lineStart) - seconds;
  return p;
}

bool TextDecoder::Decode(std::string_view in, char* out, size_t& written) {
  written = 0;
  if (fault_ != Fault::kNone) return false;
  char* o = out;  // an LF may grow into CR LF; UTF-8 only shrinks
  const bool cp437 = encoding_ == TextEncoding::kCp437;
  const char* p = in.data();
  const char* const end = p + in.size();
  bool ok = true;
  while (p < end && ok) {
    if (needed_ == 0) {
      p = DecodeRuns(p, end, o);
      if (p == end) break;
    }
    const uint8_t b = uint8_t(*p++);
    // A whole two- or three-byte sequence at once.
    if (!cp437 && needed_ == 0 && b >= 0xC2 && b <= 0xEF) {
      const bool two = b <= 0xDF;
      if (end - p >= (two ? 1 : 2) && (uint8_t(p[0]) & 0xC0) == 0x80 &&
          (two || (uint8_t(p[1]) & 0xC0) == 0x80)) {
        const char32_t c = two ? char32_t(b & 0x1F) << 6 | (uint8_t(p[0]) & 0x3F)
                               : char32_t(b & 0x0F) << 12 | char32_t(uint8_t(p[0]) & 0x3F) << 6 |
                                     (uint8_t(p[1]) & 0x3F);
        if (!two && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) {
          ok = Fail(Fault::kNotUtf8);
        } else {
          p += two ? 1 : 2;
          ok = Advance(o, Glyph(c, o));
        }
        continue;
      }
    }
    if (cp437 || (needed_ == 0 && b < 0x80)) {
      ok = Advance(o, Character(b, o));
    } else if (needed_ > 0) {
      if ((b & 0xC0) != 0x80) {
        ok = Fail(Fault::kNotUtf8);
      } else {
        pending_ = pending_ << 6 | (b & 0x3F);
        if (--needed_ == 0) {
          if (pending_ < least_ || pending_ > 0x10FFFF || (pending_ >= 0xD800 && pending_ <= 0xDFFF))
            ok = Fail(Fault::kNotUtf8);
          else ok = Advance(o, Character(pending_, o));
        }
      }
    } else if (b >= 0xC2 && b <= 0xDF) {
      pending_ = b & 0x1F, needed_ = 1, least_ = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      pending_ = b & 0x0F, needed_ = 2, least_ = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      pending_ = b & 0x07, needed_ = 3, least_ = 0x10000;
    } else {
      ok = Fail(Fault::kNotUtf8);
    }
  }
  written = size_t(o - out);
  return ok;
}

bool TextDecoder::Finish() {
  if (fault_ != Fault::kNone) return false;
  return needed_ == 0 || Fail(Fault::kNotUtf8);
}

size_t TextEncoder::Encode(std::string_view in, char* out) {
  char* o = out;
  const bool cp437 = encoding_ == TextEncoding::kCp437;
  const std::array<Utf8Of, 256>& utf8OfByte = Utf8OfByte();
  const char* p = in.data();
  const char* const end = p + in.size();
  if (heldCr_ && p < end) {
    heldCr_ = false;
    if (*p == kLf) {
      if (crlf_) *o++ = kCr;
      *o++ = kLf;
      ++p;
    } else {
      *o++ = kCr;
    }
  }
  while (p < end) {
    CopyPlain(p, end, o, cp437, uint8_t(kCr), uint8_t(kCr));
    if (p == end) break;
    if (*p != kCr) {
      const Utf8Of& u = utf8OfByte[uint8_t(*p++)];
      std::memcpy(o, u.bytes, 3);
      o += u.length;
    } else if (p + 1 == end) {
      heldCr_ = true;  // its LF may come with the next piece
      ++p;
    } else if (p[1] == kLf) {
      if (crlf_) *o++ = kCr;
      *o++ = kLf;
      p += 2;
    } else {
      *o++ = *p++;
    }
  }
  return size_t(o - out);
}

size_t TextEncoder::Finish(char* out) {
  if (!heldCr_) return 0;
  heldCr_ = false;
  *out = kCr;
  return 1;
}

}  // namespace platform
