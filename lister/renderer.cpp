#include "lister/renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>

#include "lister/lossless_spelling.h"
#include "lister/text_builder.h"
#include "macro/char_maps.h"
#include "text/vector_loops.h"

namespace lister {
namespace {

// The 9-byte tab code of a document.
constexpr uint8_t kTabCode[9] = {0xC1, 0, 0, 0, 0, 0, 0, 0, 0xC1};
constexpr uint8_t kExtendedCharacter = 0xC0;

using Slot = WordTexts::Slot;
using Table = WordTexts::Table;

// The texts copy whole stored slots, whatever their length: a fixed-size
// copy is cheaper, and the buffer has room for it behind any word.
static_assert(sizeof(LengthPrefixed::text) == sizeof(Slot));
uint8_t* Put(uint8_t* p, const LengthPrefixed& text) {
  std::memcpy(p, text.text.data(), sizeof text.text);
  return p + text.length;
}
// The length is read before the copy: the copy could reach the table, as
// far as the compiler knows, and would have it read the length again. The
// vector copy is what the memcpy compiles to, but the address sanitizer
// checks it in line, where it makes the memcpy a call.
uint8_t* Put(uint8_t* p, const Table& table, macro::Word w, size_t length) {
#if defined(KL_SSE2)
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.text[w].bytes)));
#else
  std::memcpy(p, table.text[w].bytes, sizeof(Slot));
#endif
  return p + length;
}

// The number of words from word on that are rendered before the level is
// looked at again: no more than fit, with texts of the greatest length,
// in the room the buffer has past the mark. fill is below the mark.
static_assert(kFlushUnit + kTextOvershoot + 2 * sizeof(Slot) <= kTextBufferSize);
size_t WordsBeforeTheMark(const TextOutput& out, const uint8_t* word, const uint8_t* end) {
  const size_t room = kFlushUnit + kTextOvershoot - out.fill;
  return std::min(room / sizeof(Slot), size_t(end - word) / 2);
}

// Plain characters, the words 0x0020 - 0x007A, are each listed as their own
// byte in every mode and spelling; runs of them are narrowed a block of
// kRunWords at a time, two halves of 16 side by side. A block of plain
// characters only is followed by the next without waiting for its mask to
// be counted, so that a line of prose takes few dependent steps.
constexpr unsigned kRunWords = 32;
constexpr uint32_t kAllPlain = 0xFFFFFFFF;
constexpr macro::Word kFirstPlain = 0x20, kLastPlain = 0x7A;
bool IsPlain(macro::Word w) { return unsigned(w - kFirstPlain) <= kLastPlain - kFirstPlain; }
macro::Word WordAt(const uint8_t* word) { return macro::MakeWord(word[1], word[0]); }

#if defined(KL_SSE2)
// The 16 words from word on narrowed to bytes at p; the mask of the plain ones.
uint32_t NarrowSixteen(const uint8_t* word, uint8_t* p) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(word));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(word + 16));
  // A word from 0x0100 up becomes 0x00 or 0xFF, neither of them plain.
  const __m128i bytes = _mm_packus_epi16(first, second);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), bytes);
  // Moved so that the plain bytes come lowest, from -128 on: one signed compare.
  constexpr int kShift = 0x80 - kFirstPlain;
  const __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(char(kShift)));
  const __m128i plain = _mm_cmplt_epi8(moved, _mm_set1_epi8(char(kShift + kLastPlain + 1 - 0x100)));
  return uint32_t(_mm_movemask_epi8(plain));
}
#endif

// Narrows the kRunWords words from word on to bytes at p, whatever they are
// (the buffer has room for that behind any word); bit i of the mask is set
// when word i is plain.
uint32_t NarrowBlock(const uint8_t* word, uint8_t* p) {
#if defined(KL_SSE2)
  return NarrowSixteen(word, p) | NarrowSixteen(word + 32, p + 16) << 16;
#else
  uint32_t plain = 0;
  for (unsigned i = 0; i < kRunWords; ++i) {
    p[i] = word[2 * i];
    plain |= uint32_t(IsPlain(WordAt(word + 2 * i))) << i;
  }
  return plain;
#endif
}

// A character word 0x00nn.
LengthPrefixed CharacterText(uint8_t lo, bool document) {
  TextBuilder t;
  if (lo == '{') {
    t << "{{";
  } else if (lo >= 0x80 && document) {
    // Raw, such a byte would start a function code of the document.
    t << "{0,";
    t.Decimal(lo) << '}';
  } else if (lo >= 0x20) {
    t << lo;
  } else if (lo == 0x09) {
    if (document)
      t << std::string_view(reinterpret_cast<const char*>(kTabCode), sizeof kTabCode);
    else
      t << 0x09;
  } else if (lo == 0x0A) {
    if (!document) t << 0x0D;
    t << 0x0A;
  } else if (lo >= 0x0E && !document) {
    t << lo;
  }
  return t.text;
}

// A WordPerfect character word, set hi 1 - 12 and number lo.
LengthPrefixed WordPerfectCharacterText(macro::Word w, bool document) {
  const uint8_t hi = macro::HighByte(w), lo = macro::LowByte(w);
  TextBuilder t;
  if (uint8_t c = macro::ControlCharacterFor(w)) {
    t << '{';
    t.Decimal(c) << '}';
  } else if (document) {
    t << kExtendedCharacter << lo << hi << kExtendedCharacter;
  } else if (uint8_t c = macro::HighCharacterFor(w)) {
    t << c;
  } else {
    t << '{';
    t.Decimal(hi) << ',';
    t.Decimal(lo) << '}';
  }
  return t.text;
}

// A word of the classes of names, Alt keys, key macros and variables: its
// name, or a prefix, its number and "}".
LengthPrefixed CodeText(macro::Word w, const NameTables& names, bool document) {
  const uint8_t hi = macro::HighByte(w), lo = macro::LowByte(w);
  TextBuilder t;
  auto numbered = [&](Prefix prefix) {
    t << names.prefixes[prefix].view();
    t.Decimal(lo) << '}';
  };
  switch (hi) {
    case macro::kCommandClass:
      if (lo < kCommandNameCount) return names.commandNames[lo];
      numbered(kMacroCmd);
      break;
    case macro::kKeyMacroClass:
      numbered(kKeyMacro);
      break;
    case macro::kAltClass:
      t << names.prefixes[kAlt].view() << ((document && lo >= 0x7F) ? uint8_t(' ') : lo) << '}';
      break;
    case macro::kVariableClass:
      numbered(kVar);
      break;
    case macro::kKeyClass:
      if (lo < kKeyNameCount) return names.keyNames[lo];
      numbered(kKeyCmd);
      break;
  }
  return t.text;
}

// The text as the Linux text file holds it; a lossless ASCII text has at
// most one character from 0x80 up, so that it fits.
LengthPrefixed Encoded(const LinuxText& form, const LengthPrefixed& text) {
  char encoded[platform::TextEncoder::MaxOutput(sizeof text.text)];
  const size_t n = EncodeInto(form, text.view(), encoded);
  if (n > sizeof text.text) throw std::length_error("encoded word text");
  LengthPrefixed t;
  t.length = uint8_t(n);
  std::memcpy(t.text.data(), encoded, n);
  return t;
}

constexpr unsigned kCharacterWords = 0x0D00;  // characters and WordPerfect characters
constexpr macro::Word kCloseBrace = '}';
constexpr uint8_t kCodeClasses[] = {macro::kCommandClass, macro::kKeyMacroClass,
                                    macro::kAltClass, macro::kVariableClass, macro::kKeyClass};

}  // namespace

WordTexts::WordTexts(OutputMode mode, Spelling spelling, std::optional<LinuxText> linuxText)
    : mode_(mode), spelling_(spelling), linuxText_(linuxText), names_(NameTablesFor(mode)) {
  // calloc: pages of zeros that take memory only once written.
  table_.reset(static_cast<Table*>(std::calloc(1, sizeof(Table))));
  if (!table_) throw std::bad_alloc();
}

void WordTexts::Free::operator()(Table* p) const { std::free(p); }

void WordTexts::Store(macro::Word w, const LengthPrefixed& text) const {
  std::memcpy(table_->text[w].bytes, text.text.data(), sizeof(Slot));
  table_->length[w] = text.length;
}

LengthPrefixed WordTexts::DosText(macro::Word w) const {
  const bool document = mode_ == OutputMode::kDocument;
  const uint8_t hi = macro::HighByte(w);
  if (hi == 0) return CharacterText(macro::LowByte(w), document);
  if (hi < kCharacterWords >> 8) return WordPerfectCharacterText(w, document);
  return CodeText(w, names_, document);
}

bool WordTexts::MakeClass(uint8_t hi) const {
  if (classMade_[hi]) return false;
  classMade_[hi] = true;
  if (!Listed(hi)) return true;
  const bool document = mode_ == OutputMode::kDocument;
  for (unsigned lo = 0; lo < 0x100; ++lo) {
    const macro::Word w = macro::MakeWord(hi, uint8_t(lo));
    if (spelling_ == Spelling::kDos) {
      Store(w, DosText(w));
    } else if (w != kCloseBrace) {
      const LengthPrefixed text = LosslessText(w, DosText(w), document);
      Store(w, linuxText_ ? Encoded(*linuxText_, text) : text);
    }
  }
  return true;
}

bool WordTexts::Listed(uint8_t hi) const {
  return spelling_ == Spelling::kLossless || hi < kCharacterWords >> 8 ||
         std::find(std::begin(kCodeClasses), std::end(kCodeClasses), hi) != std::end(kCodeClasses);
}

LengthPrefixed WordTexts::operator[](macro::Word w) const {
  if (spelling_ == Spelling::kLossless && w == kCloseBrace)
    return LosslessText(w, DosText(w), mode_ == OutputMode::kDocument);
  MakeClass(macro::HighByte(w));
  LengthPrefixed text;
  text.length = table_->length[w];
  std::memcpy(text.text.data(), table_->text[w].bytes, sizeof(Slot));
  return text;
}

namespace {

// The code page 437 bytes behind the last "{" of the text that ends at
// data[end], as far back as the "}" rule looks; 255 when that is further.
unsigned BytesBehindBrace(const TextOutput& out, size_t end) {
  constexpr unsigned kLook = kCloseBraceReach + 1;
  const uint8_t* const data = out.data.get();
  unsigned behind = 0;
  for (size_t i = end; i > out.braceLookBackFrom; --i) {
    if (data[i - 1] == '{') return behind;
    behind += out.sourceBytes[data[i - 1]];
    if (behind >= kLook) return 255;
  }
  return std::min(behind + out.bytesBehindBraceBefore, 255u);
}

// A "}" character at p: raw only close behind a "{", where KL reads it as
// one "}", and never right behind another raw "}", which KL would read
// with it as the escape "}}".
uint8_t* PutCloseBrace(TextOutput& out, uint8_t* p) {
  const size_t at = size_t(p - out.data.get());
  if (BytesBehindBrace(out, at) <= kCloseBraceReach && at != out.rawCloseBraceEnd) {
    *p = '}';
    out.rawCloseBraceEnd = at + 1;
    return p + 1;
  }
  return Put(p, kSpelledCloseBrace);
}

// WriteDown for the lossless loop, which carries over what the "}" rule
// needs of the piece written.
void WriteDownLossless(TextOutput& out) {
  out.bytesBehindBraceBefore = uint8_t(BytesBehindBrace(out, kFlushUnit));
  out.braceLookBackFrom = 0;
  out.rawCloseBraceEnd =
      out.rawCloseBraceEnd != TextOutput::kNoRawCloseBrace && out.rawCloseBraceEnd >= kFlushUnit
          ? out.rawCloseBraceEnd - kFlushUnit
          : TextOutput::kNoRawCloseBrace;
  WriteDown(out);
}

// A word whose lossless entry has length 0: the "}" character, a word of a
// class not yet made, or 0x0000, which is nothing. Kept out of the loop so
// that the loop's values stay in registers. nullptr: the class is made
// now, the word is to be looked up again.
[[gnu::noinline]] uint8_t* PutUnlisted(TextOutput& out, const WordTexts& texts, macro::Word w,
                                       uint8_t* p) {
  if (w == kCloseBrace) return PutCloseBrace(out, p);
  return texts.MakeClass(macro::HighByte(w)) ? nullptr : p;
}

// Whether a run of plain characters starts at word with room for a block
// of them before stop; in the lossless loop, where the words it breaks off
// at go two a turn, a run of two at least.
bool RunStarts(const uint8_t* word, const uint8_t* stop) {
  return IsPlain(WordAt(word)) && stop - word >= ptrdiff_t(2 * kRunWords);
}
bool RunOfTwoStarts(const uint8_t* word, const uint8_t* stop) {
  return RunStarts(word, stop) && IsPlain(WordAt(word + 2));
}

// Narrows a run of plain characters a block at a time, as long as there is
// room for a block before stop; word and p go past what it took.
[[gnu::always_inline]] inline void NarrowRun(const uint8_t*& word, const uint8_t* stop,
                                             uint8_t*& p) {
  for (;;) {
    const uint32_t plain = NarrowBlock(word, p);
    if (plain != kAllPlain) {
      const unsigned run = unsigned(__builtin_ctz(~plain));
      p += run;
      word += 2 * run;
      return;
    }
    p += kRunWords;
    word += 2 * kRunWords;
    if (stop - word < ptrdiff_t(2 * kRunWords)) return;
  }
}

// For the DOS loop, which a call would make keep fewer values in registers.
[[gnu::noinline]] bool ClassMadeNow(const WordTexts& texts, macro::Word w) {
  return texts.MakeClass(macro::HighByte(w));
}

// The lossless loop: the DOS one's, with the words of length 0 decided on
// the side. Words go two a turn while both have texts and not both one
// byte, which saves a test a word; then a run, or one word, which may be of
// length 0.
void RenderLossless(TextOutput& out, const WordTexts& texts, const uint8_t* word,
                    const uint8_t* end) {
  uint8_t* const base = out.data.get();
  const Table& table = texts.table();
  while (word != end) {
    const uint8_t* const stop = word + 2 * WordsBeforeTheMark(out, word, end);
    uint8_t* p = base + out.fill;
    while (word != stop) {
      // A run ends at a word of another kind or where the room does.
      if (RunOfTwoStarts(word, stop)) {
        NarrowRun(word, stop, p);
        if (word == stop) break;
      } else {
        while (stop - word >= 4) {
          const macro::Word w0 = WordAt(word), w1 = WordAt(word + 2);
          const size_t l0 = table.length[w0], l1 = table.length[w1];
          // Either of length 0, or both of length 1 as plain characters are.
          if (l0 * l1 <= 1) break;
          p = Put(p, table, w0, l0);
          p = Put(p, table, w1, l1);
          word += 4;
        }
        if (word == stop || RunOfTwoStarts(word, stop)) continue;
      }
      const macro::Word w = WordAt(word);
      const size_t length = table.length[w];
      if (length == 0) [[unlikely]] {
        uint8_t* const after = PutUnlisted(out, texts, w, p);
        if (!after) continue;
        p = after;
      } else {
        p = Put(p, table, w, length);
      }
      word += 2;
    }
    out.fill = size_t(p - base);
    if (out.fill >= kFlushUnit) WriteDownLossless(out);
  }
}

// The DOS loop: runs of plain characters a block at a time, any other word
// by one look-up and one copy; a word of length 0 may be of a class not yet
// made, which is made and the word looked up again.
void RenderDos(TextOutput& out, const WordTexts& texts, const uint8_t* word, const uint8_t* end) {
  uint8_t* const base = out.data.get();
  const Table& table = texts.table();
  while (word != end) {
    const uint8_t* const stop = word + 2 * WordsBeforeTheMark(out, word, end);
    uint8_t* p = base + out.fill;
    while (word != stop) {
      // A run ends at a word of another kind or where the room does.
      if (RunStarts(word, stop)) {
        NarrowRun(word, stop, p);
        if (word == stop) break;
      }
      const macro::Word w = WordAt(word);
      const size_t length = table.length[w];
      if (length == 0 && ClassMadeNow(texts, w)) [[unlikely]]
        continue;
      p = Put(p, table, w, length);
      word += 2;
    }
    out.fill = size_t(p - base);
    WriteDown(out);
  }
}

}  // namespace

void RenderWords(TextOutput& out, const WordTexts& texts, std::string_view block,
                 bool lastBlock) {
  const auto* word = reinterpret_cast<const uint8_t*>(block.data());
  const uint8_t* const end = word + block.size() / 2 * 2;
  if (texts.spelling() == Spelling::kLossless)
    RenderLossless(out, texts, word, end);
  else RenderDos(out, texts, word, end);
  if (lastBlock) FinalWrite(out);
}

}  // namespace lister
