// The floor for KL on plain text: what this machine does with the least work
// that still turns code page 437 bytes into macro words. Big reads, every
// byte widened through a table (16 at a time, the few that are not plain
// corrected one by one), big writes; no brace codes, no line ends, no
// header. compare.sh runs it beside KL so that every run prints KL's
// distance to it.
//   floor SOURCE DESTINATION
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "macro/char_maps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kIoSize = 1 << 20;

std::array<macro::Word, 256> MakeTable() {
  std::array<macro::Word, 256> table{};
  for (int c = 0; c < 256; ++c) {
    if (c >= macro::kHighFirst && c <= macro::kHighLast) table[size_t(c)] = macro::HighCharacterWord(uint8_t(c));
    else if (c >= macro::kControlFirst && c <= macro::kControlLast) table[size_t(c)] = macro::ControlCharacterWord(uint8_t(c));
    else table[size_t(c)] = macro::Word(c);
  }
  return table;
}

// Widens n bytes into n little-endian words.
void Widen(const uint8_t* in, size_t n, uint8_t* out, const std::array<macro::Word, 256>& table) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi8(0x1F), high = _mm_set1_epi8(0x7B), zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    // Plain: 0x20 - 0x7A, signed compares work since both bounds are below 0x80.
    __m128i plain = _mm_and_si128(_mm_cmpgt_epi8(v, low), _mm_cmplt_epi8(v, high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), _mm_unpackhi_epi8(v, zero));
    // The other bytes through the table.
    for (unsigned others = ~unsigned(_mm_movemask_epi8(plain)) & 0xFFFF; others != 0;
         others &= others - 1) {
      size_t k = i + size_t(__builtin_ctz(others));
      std::memcpy(out + 2 * k, &table[in[k]], 2);
    }
  }
#endif
  for (; i < n; ++i) std::memcpy(out + 2 * i, &table[in[i]], 2);
}

bool WriteAll(int fd, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n <= 0) return false;
    bytes += n;
    count -= size_t(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: floor SOURCE DESTINATION\n");
    return 2;
  }
  int in = open(argv[1], O_RDONLY);
  int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (in < 0 || out < 0) {
    std::perror("floor");
    return 1;
  }
  const auto table = MakeTable();
  std::vector<uint8_t> bytes(kIoSize), words(2 * kIoSize);
  for (;;) {
    ssize_t n = read(in, bytes.data(), kIoSize);
    if (n < 0) return 1;
    if (n == 0) break;
    Widen(bytes.data(), size_t(n), words.data(), table);
    if (!WriteAll(out, words.data(), 2 * size_t(n))) return 1;
  }
  return close(out) == 0 ? 0 : 1;
}
