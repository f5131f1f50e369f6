#include "text/wide_decoding.h"

#include <bit>

#include "text/vector_loops.h"

#if defined(KL_AVX512)
#include <immintrin.h>
#define KL_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,popcnt")))
#endif

namespace platform {

#if defined(KL_AVX512)

bool HasWideDecoding() {
  static const bool has = __builtin_cpu_supports("avx512f") &&
                          __builtin_cpu_supports("avx512bw") &&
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
  while (end - p >= 65) {
    __m512i v = _mm512_loadu_si512(p);
    const uint64_t high = _mm512_movepi8_mask(v) & highBytes;
    uint64_t lfs = _mm512_cmpeq_epi8_mask(v, lf);
    if ((high | lfs) == 0) {  // a plain block goes through as it is
      _mm512_storeu_si512(out, v);
      p += 64;
      out += 64;
      continue;
    }
    // C2 and C3 lead the pairs; a lead as the last byte waits for the next block.
    uint64_t leads = _mm512_cmpeq_epi8_mask(_mm512_and_si512(v, leadBits), lead) & high;
    const uint64_t seconds = _mm512_cmplt_epu8_mask(v, secondAfter) & high;
    const int length = 64 - int(leads >> 63);
    const uint64_t taken = ~uint64_t(0) >> (64 - length);
    leads &= taken;
    lfs &= taken;
    if (((high & ~leads & ~seconds & taken) | (seconds ^ (leads << 1))) != 0) break;
    int kept = length;
    if (leads != 0) {
      // The code point less 0x80: bit 6 from the lead, the rest from the second byte.
      const __m512i next = _mm512_loadu_si512(p + 1);
      const __m512i index =
          _mm512_or_si512(_mm512_and_si512(_mm512_slli_epi16(v, 6), sixth), next);
      const __m512i bytes = _mm512_permutex2var_epi8(latin1Low, index, latin1High);
      if ((_mm512_testn_epi8_mask(bytes, bytes) & leads) != 0) break;  // code page 437 lacks it
      v = _mm512_maskz_compress_epi8(taken & ~seconds, _mm512_mask_blend_epi8(leads, v, bytes));
      kept -= std::popcount(seconds);
    }
    _mm512_storeu_si512(out, v);
    if (lfs != 0) {
      // Each LF without a CR before it: a CR put in, the bytes from the LF on
      // stored again a byte further.
      const uint64_t crs = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p), cr);
      uint64_t crBefore = crs << 1 | uint64_t((lfs & 1) != 0 && p[-1] == '\r');
      int inserted = 0;
      for (uint64_t lone = lfs & ~crBefore; lone != 0; lone &= lone - 1) {
        const int at = std::countr_zero(lone);
        const int place = at - std::popcount(seconds & ((uint64_t(1) << at) - 1));
        _mm512_mask_storeu_epi8(out + inserted + 1, ~uint64_t(0) << place, v);
        out[place + inserted] = '\r';
        ++inserted;
      }
      out += inserted;
      line += std::popcount(lfs);
      lineStart = p + 64 - std::countl_zero(lfs);
    }
    p += length;
    out += kept;
  }
  cursor = {p, out, line, lineStart};
}

#else

bool HasWideDecoding() { return false; }

void DecodeWideBlocks(DecodeCursor&, const char*, bool, const uint8_t*) {}

#endif

}  // namespace platform
