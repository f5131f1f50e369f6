#include "compiler/scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "compiler/brace_codes.h"
#include "compiler/name_table.h"
#include "macro/char_maps.h"

#include "text/vector_loops.h"

namespace compiler {
namespace {

using macro::Word;

// Table entries that are not words: the byte is consumed and stores nothing,
// or it needs a decision of its own.
constexpr Word kSkip = 0xFFFE;
constexpr Word kSpecial = 0xFFFF;

constexpr uint8_t kCtrlZ = 0x1A;
constexpr uint8_t kExtendedCharacter = 0xC0;

using ByteTable = std::array<Word, 256>;

ByteTable MakeAsciiTable() {
  ByteTable table{};
  for (int c = 0; c < 256; ++c) {
    if ((c >= 0x20 && c <= 0x7A) || c == '~') table[c] = Word(c);
    else if (c == 0x7C || (c >= 0x7F && c <= 0xFE)) table[c] = macro::HighCharacterWord(uint8_t(c));
    else if (c >= 0x01 && c <= 0x1F) table[c] = macro::ControlCharacterWord(uint8_t(c));
  }
  table['\t'] = macro::kTab;
  table[0x00] = table[0xFF] = kSkip;
  table['{'] = table['}'] = table['\r'] = table[kCtrlZ] = kSpecial;
  return table;
}

ByteTable MakeDocumentTable() {
  ByteTable table{};
  for (int c = 0; c < 256; ++c) table[c] = Word(c);
  table[0x00] = kSkip;  // never store the end-of-body word
  table['{'] = table['}'] = table[kExtendedCharacter] = kSpecial;
  return table;
}

const ByteTable kAsciiTable = MakeAsciiTable();

const ByteTable kDocumentTable = MakeDocumentTable();

// Stores the 16 bytes at p as 16 words; gives a mask with bit m set when
// byte m lies in 0x20 - 0x7A, which both variants store as itself.
unsigned WidenPlain16(const uint8_t* p, Word* words) {
#if defined(KL_SSE2)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(words), _mm_unpacklo_epi8(v, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(words + 8), _mm_unpackhi_epi8(v, zero));
  // Signed compares: both bounds lie below 0x80, the bytes above it are negative.
  const __m128i plain =
      _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)), _mm_cmplt_epi8(v, _mm_set1_epi8(0x7B)));
  return unsigned(_mm_movemask_epi8(plain));
#else
  unsigned plain = 0;
  for (int m = 0; m < 16; ++m) {
    words[m] = p[m];
    if (p[m] >= 0x20 && p[m] <= 0x7A) plain |= 1u << m;
  }
  return plain;
#endif
}

// Whether the bytes at p that are not plain (plain: WidenPlain16's mask)
// are just one CR followed by an LF.
bool OnlyOneCrLf16(const uint8_t* p, unsigned plain) {
#if defined(KL_SSE2)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const unsigned cr = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
  const unsigned lf = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
#else
  unsigned cr = 0, lf = 0;
  for (int m = 0; m < 16; ++m) {
    cr |= unsigned(p[m] == '\r') << m;
    lf |= unsigned(p[m] == '\n') << m;
  }
#endif
  const unsigned pair = cr & lf >> 1;
  return pair != 0 && (pair & (pair - 1)) == 0 && (~plain & 0xFFFF) == (pair | pair << 1);
}

// Copies the 16 bytes at p into token with a - z folded; gives a mask with
// bit m set when byte m is "}".
unsigned FoldToken16(const uint8_t* p, uint8_t* token) {
#if defined(KL_SSE2)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i lower =
      _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('z' + 1)));
  v = _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8('a' - 'A')));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(token), v);
  return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('}'))));
#else
  unsigned closing = 0;
  for (int m = 0; m < 16; ++m) {
    token[m] = FoldLetter(p[m]);
    if (p[m] == '}') closing |= 1u << m;
  }
  return closing;
#endif
}

// The first byte c from from on, or null: most comments are short, so the
// first 16 bytes are looked at in one go.
const uint8_t* FindByte(const uint8_t* from, const uint8_t* end, uint8_t c) {
#if defined(KL_SSE2)
  if (end - from >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(c)))));
    if (found != 0) return from + std::countr_zero(found);
    from += 16;
  }
#endif
  return static_cast<const uint8_t*>(std::memchr(from, c, size_t(end - from)));
}

}  // namespace

void SelectVariant(ScannerState& scanner, bool document) { scanner.document = document; }

int SkipSilentBytes(const ScannerState& scanner, const std::string& text, int position) {
  const ByteTable& table = scanner.document ? kDocumentTable : kAsciiTable;
  size_t i = size_t(position - 1);
  while (i < text.size()) {
    if (table[uint8_t(text[i])] == kSkip) {
      ++i;
    } else if (text.compare(i, 3, "{:}") == 0) {
      const size_t tilde = text.find('~', i + 3);
      if (tilde == std::string::npos) return int(text.size()) + 1;
      i = tilde + 1;
    } else {
      break;
    }
  }
  return int(i) + 1;
}

std::string_view LastToken(const ScannerState& scanner) {
  return {reinterpret_cast<const char*>(scanner.token), size_t(scanner.tokenLength)};
}

ScanResult ScanChunk(ScannerState& scanner, const std::string& text, int& position, Word* words,
                     int& wordIndex) {
  const int n = int(text.size());
  const auto* t = reinterpret_cast<const uint8_t*>(text.data());
  int i = position - 1;  // 0-based index of the next byte
  if (i >= n) return kEndOfText;
  const bool ascii = !scanner.document;
  const ByteTable& table = ascii ? kAsciiTable : kDocumentTable;
  int wi = wordIndex;
  auto finish = [&](ScanResult result, int last) {
    position = last;
    wordIndex = wi;
    return result;
  };

  for (;;) {
    if (i >= n) return finish(kEndOfText, n);
    if (wi >= kBodyCapacity) return finish(kBufferFull, i);

    // Ordinary bytes straight into the buffer, 16 at a time, the bytes of a
    // block that store one word each put right behind; the rest go through
    // the byte loop below.
    while (i + 16 <= n && wi + 16 <= kBodyCapacity) {
      const unsigned plain = WidenPlain16(t + i, words + wi);
      if (plain == 0xFFFF) {
        i += 16;
        wi += 16;
        continue;
      }
      const int run = std::countr_zero(~plain);
      // A block whose only other bytes are one CR LF: the LF's word is the
      // hard return, so the words from the LF on are stored again over the
      // CR's, and the next block follows at the fixed step (nothing waits
      // for the CR's place).
      if (t[i + run] == '\r' && ascii && i + 32 <= n && wi + 32 <= kBodyCapacity) {
        if (OnlyOneCrLf16(t + i, plain)) {
          WidenPlain16(t + i + run + 1, words + wi + run);
          i += 16;
          wi += 15;
          continue;
        }
      }
      // The other bytes that store one word each (tabs, high characters)
      // are put in their places; the block is taken up to the first byte
      // that needs more, which a CR LF line end is taken at once.
      int taken = 16;
      for (unsigned others = ~plain & 0xFFFF; others != 0; others &= others - 1) {
        const int at = std::countr_zero(others);
        const Word w = table[t[i + at]];
        if (w >= kSkip) {
          taken = at;
          break;
        }
        words[wi + at] = w;
      }
      i += taken;
      wi += taken;
      if (taken == 16) continue;
      if (t[i] == '\r' && ascii && i + 1 < n && t[i + 1] == '\n') {
        words[wi++] = macro::kHardReturn;
        i += 2;
      } else {
        break;
      }
    }
    const int stop = std::min({n, i + 16, i + (kBodyCapacity - wi)});
    for (; i < stop; ++i) {
      const Word w = table[t[i]];
      if (w >= kSkip) break;
      words[wi++] = w;
    }
    if (i == stop) continue;
    const uint8_t c = t[i];
    if (table[c] == kSkip) {
      ++i;
      continue;
    }
    if (c == '}') return finish(kClosingBrace, i + 1);
    if (c == '{') {
      uint8_t* token = scanner.token;
      int k = 0;
      bool closed = false;
      if (n - i - 1 >= 16) {
        const unsigned closing = FoldToken16(t + i + 1, token) & ((1u << kMaxToken) - 1);
        closed = closing != 0;
        k = closed ? std::countr_zero(closing) : kMaxToken;
      } else {
        const int last = std::min(kMaxToken, n - i - 1);
        while (k < last && t[i + 1 + k] != '}') {
          token[k] = FoldLetter(t[i + 1 + k]);
          ++k;
        }
        closed = k < last;
      }
      scanner.tokenLength = k;
      // No name starts with a digit; those are numeric forms.
      if (closed && k > 0 && (token[0] < '0' || token[0] > '9')) {
        if (auto word = LookUpFoldedToken(token, size_t(k))) {
          words[wi++] = *word;
          i += k + 2;
          continue;
        }
      }
      if (k == 1 && token[0] == ':') {
        const uint8_t* tilde = FindByte(t + i + 1, t + n, '~');
        if (scanner.comments) scanner.comments->push_back({i + 1, tilde ? int(tilde - t) + 1 : 0});
        if (tilde == nullptr) {
          wordIndex = wi;
          return kOpenComment;
        }
        int at = int(tilde - t);
        if (at == n - 1) {
          wordIndex = wi;
          return kEndOfText;
        }
        i = at + 1;
        continue;
      }
      // A generic form resolves here, unless it ends so near the chunk's end
      // that the driver must decide whether it is carried into the next.
      if (closed && i + k + 2 < n) {
        const GenericForm form = GenericFormOf(token, k, t[i + k + 2] == '}');
        if (form.span != 0) {
          words[wi++] = form.word;
          i += form.span;
          continue;
        }
      }
      return finish(kBraceToken, i + 1);
    }
    if (scanner.document) {  // 0xC0: a four-byte extended character
      if (i + 3 < n) {
        Word w = macro::MakeWord(t[i + 2], t[i + 1]);
        if (w != macro::kEndOfBody) words[wi++] = w;
      }
      i += 4;
      continue;
    }
    if (c == '\r') {
      if (i + 1 < n && t[i + 1] == '\n') {
        words[wi++] = macro::kHardReturn;
        i += 2;
      } else {
        words[wi++] = macro::ControlCharacterWord('\r');
        i += 1;
      }
      continue;
    }
    // Ctrl-Z
    if (i == n - 1) return finish(kEndMark, i + 1);
    words[wi++] = macro::ControlCharacterWord(kCtrlZ);
    ++i;
  }
}

}  // namespace compiler
