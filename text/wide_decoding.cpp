#include "text/wide_decoding.h"

#include <bit>

#include "text/vector_loops.h"

#if defined(KL_AVX512)
#define KL_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,popcnt")))
#endif

namespace platform {

#if defined(KL_AVX512)

bool HasWideDecoding() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vbmi") &&
                          __builtin_cpu_supports("avx512vbmi2");
  return has;
}

KL_WIDE_TARGET void DecodeWideBlocks(DecodeCursor& cursor, const char* end, bool cp437,
                                     const uint8_t* byteOfLatin1) {
  const char* p = cursor.in;
  char* out = cursor.out;
  int64_t line = cursor.line;
  const char* lineStart = cursor.lineStart;
  const __m512i lf = _mm512_set1_epi8('\n'), cr = _mm512_set1_epi8('\r');
  const __m512i leadBits = _mm512_set1_epi8(char(0xFE)), lead = _mm512_set1_epi8(char(0xC2));
  const __m512i secondAfter = _mm512_set1_epi8(char(0xC0)), sixth = _mm512_set1_epi8(0x40);
  const __m512i latin1Low = _mm512_loadu_si512(byteOfLatin1);
  const __m512i latin1High = _mm512_loadu_si512(byteOfLatin1 + 64);
  const uint64_t highBytes = cp437 ? 0 : ~uint64_t(0);
  // Carried from block to block: a CR as the last byte, and a pair begun
  // there whose second byte, the next block's first, is decoded already.
  uint64_t crBefore = cursor.afterCr, secondFirst = 0;
  // Every block is 64 bytes, so the next one's place never waits for this
  // one's masks.
  for (; end - p >= 65; p += 64) {
    __m512i v = _mm512_loadu_si512(p);
    const uint64_t high = _mm512_movepi8_mask(v) & highBytes;
    const uint64_t lfs = _mm512_cmpeq_epi8_mask(v, lf);
    const uint64_t crs = _mm512_cmpeq_epi8_mask(v, cr);
    // C2 and C3 lead the pairs, each followed by one second byte (0x80 - 0xBF);
    // anything else stops the blocks. A block without high bytes has no
    // second byte either: a pair begun before it would have stopped there.
    uint64_t leads = 0, seconds = 0;
    if (high != 0) {
      leads = _mm512_cmpeq_epi8_mask(_mm512_and_si512(v, leadBits), lead) & high;
      seconds = _mm512_cmplt_epu8_mask(v, secondAfter) & high;
      uint64_t bad = (high & ~leads & ~seconds) | (seconds ^ (leads << 1 | secondFirst)) |
                     (leads >> 63 & uint64_t((uint8_t(p[64]) & 0xC0) != 0x80));
      // The code point less 0x80: bit 6 from the lead, the rest from the second byte.
      const __m512i next = _mm512_loadu_si512(p + 1);
      const __m512i index = _mm512_or_si512(_mm512_and_si512(_mm512_slli_epi16(v, 6), sixth), next);
      const __m512i bytes = _mm512_permutex2var_epi8(latin1Low, index, latin1High);
      bad |= _mm512_testn_epi8_mask(bytes, bytes) & leads;  // code page 437 lacks it
      if (bad != 0) break;
      v = _mm512_maskz_compress_epi8(~seconds, _mm512_mask_blend_epi8(leads, v, bytes));
    }
    _mm512_storeu_si512(out, v);
    // An LF without a CR before it gets one: the bytes from it on are stored
    // again a byte further. With no such LF the CR falls where the next
    // block's bytes go.
    const uint64_t lone = lfs & ~(crs << 1 | crBefore);
    const int kept = 64 - std::popcount(seconds);
    const int place = std::countr_zero(lone) - std::popcount(seconds & ((lone & -lone) - 1));
    _mm512_mask_storeu_epi8(out + 1, lone != 0 ? ~uint64_t(0) << place : 0, v);
    out[place] = '\r';
    int inserted = lone != 0;
    for (uint64_t more = lone & (lone - 1); more != 0; more &= more - 1) {
      const int at = std::countr_zero(more);
      const int later = at - std::popcount(seconds & ((uint64_t(1) << at) - 1));
      _mm512_mask_storeu_epi8(out + inserted + 1, ~uint64_t(0) << later, v);
      out[later + inserted] = '\r';
      ++inserted;
    }
    out += kept + inserted;
    line += std::popcount(lfs);
    crBefore = crs >> 63;
    secondFirst = leads >> 63;
  }
  if (line != cursor.line) {  // the last line begins behind the last LF
    lineStart = p;
    while (lineStart[-1] != '\n') --lineStart;
  }
  // A pair across the last block's end is taken whole.
  cursor = {p + secondFirst, out, line, lineStart, crBefore != 0};
}

#else

bool HasWideDecoding() { return false; }

void DecodeWideBlocks(DecodeCursor&, const char*, bool, const uint8_t*) {}

#endif

}  // namespace platform
