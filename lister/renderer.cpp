#include "lister/renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "lister/lossless_spelling.h"
#include "lister/text_builder.h"
#include "macro/char_maps.h"

namespace lister {
namespace {

// The 9-byte tab code of a document.
constexpr uint8_t kTabCode[9] = {0xC1, 0, 0, 0, 0, 0, 0, 0, 0xC1};
constexpr uint8_t kExtendedCharacter = 0xC0;

// Copies the whole stored text, whatever its length: a fixed-size copy is
// cheaper, and the buffer has room for it behind any word.
static_assert(kFlushUnit - 1 + sizeof(LengthPrefixed::text) <= kTextBufferSize);
uint8_t* Put(uint8_t* p, const LengthPrefixed& text) {
  std::memcpy(p, text.text.data(), sizeof text.text);
  return p + text.length;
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

constexpr unsigned kCharacterWords = 0x0D00;  // characters and WordPerfect characters
constexpr macro::Word kCloseBrace = '}';
constexpr uint8_t kCodeClasses[] = {macro::kCommandClass, macro::kKeyMacroClass,
                                    macro::kAltClass, macro::kVariableClass, macro::kKeyClass};

}  // namespace

WordTexts::WordTexts(OutputMode mode, Spelling spelling)
    : mode_(mode), spelling_(spelling), names_(NameTablesFor(mode)) {
  if (spelling == Spelling::kLossless) {
    // calloc: pages of zeros that take memory only once written.
    constexpr size_t kWords = 0x10000;
    lossless_.reset(static_cast<LengthPrefixed*>(std::calloc(kWords, sizeof(LengthPrefixed))));
    if (!lossless_) throw std::bad_alloc();
    return;
  }
  auto addRow = [&](uint8_t hi) {
    rowOfClass_[hi] = uint8_t(texts_.size() >> 8);
    for (unsigned lo = 0; lo < 0x100; ++lo)
      texts_.push_back(DosText(macro::MakeWord(hi, uint8_t(lo))));
  };
  texts_.reserve(256 * (1 + kCharacterWords / 256 + std::size(kCodeClasses)));
  texts_.resize(256);  // row 0: the empty row of the classes listed as nothing
  for (unsigned hi = 0; hi < kCharacterWords >> 8; ++hi) addRow(uint8_t(hi));
  for (uint8_t hi : kCodeClasses) addRow(hi);
}

void WordTexts::Free::operator()(LengthPrefixed* p) const { std::free(p); }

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
  const bool document = mode_ == OutputMode::kDocument;
  for (unsigned lo = 0; lo < 0x100; ++lo) {
    const macro::Word w = macro::MakeWord(hi, uint8_t(lo));
    lossless_[w] = w == kCloseBrace ? LengthPrefixed{} : LosslessText(w, DosText(w), document);
  }
  return true;
}

LengthPrefixed WordTexts::operator[](macro::Word w) const {
  if (spelling_ == Spelling::kDos)
    return texts_[size_t(rowOfClass_[macro::HighByte(w)]) << 8 | macro::LowByte(w)];
  if (w == kCloseBrace) return LosslessText(w, DosText(w), mode_ == OutputMode::kDocument);
  MakeClass(macro::HighByte(w));
  return lossless_[w];
}

namespace {

// The bytes behind the last "{" of the text that ends at data[end], as
// far back as the "}" rule looks; 255 when that is further.
unsigned BytesBehindBrace(const TextOutput& out, size_t end) {
  constexpr size_t kLook = kCloseBraceReach + 1;
  const uint8_t* const data = out.data.get();
  const size_t from = std::max(out.braceLookBackFrom, end >= kLook ? end - kLook : 0);
  for (size_t i = end; i > from; --i)
    if (data[i - 1] == '{') return unsigned(end - i);
  if (end - out.braceLookBackFrom >= kLook) return 255;
  return std::min(unsigned(end - out.braceLookBackFrom) + out.bytesBehindBraceBefore, 255u);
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

// The lossless loop: the fast one's, with the look-up by the word itself.
void RenderLossless(TextOutput& out, const WordTexts& texts, const uint8_t* word,
                    const uint8_t* end) {
  uint8_t* const base = out.data.get();
  uint8_t* const mark = base + kFlushUnit;
  uint8_t* p = base + out.fill;
  const LengthPrefixed* const table = texts.LosslessTable();
  while (word != end) {
    const macro::Word w = macro::MakeWord(word[1], word[0]);
    const LengthPrefixed& text = table[w];
    if (text.length != 0) {
      p = Put(p, text);
    } else if (uint8_t* after = PutUnlisted(out, texts, w, p)) {
      p = after;
    } else {
      continue;
    }
    word += 2;
    if (p >= mark) {
      out.fill = size_t(p - base);
      WriteDownLossless(out);
      p = base + out.fill;
    }
  }
  out.fill = size_t(p - base);
}

}  // namespace

void RenderWords(TextOutput& out, const WordTexts& texts, std::string_view block,
                 bool lastBlock) {
  const auto* word = reinterpret_cast<const uint8_t*>(block.data());
  const uint8_t* const end = word + block.size() / 2 * 2;
  if (texts.spelling() == Spelling::kLossless) {
    RenderLossless(out, texts, word, end);
    if (lastBlock) FinalWrite(out);
    return;
  }
  uint8_t* const base = out.data.get();
  uint8_t* const mark = base + kFlushUnit;
  uint8_t* p = base + out.fill;
  // Copies held here: the stores through p could reach the table object, so
  // the compiler would fetch its parts again after every word.
  const std::array<uint8_t, 256> rowOfClass = texts.RowOfClass();
  const LengthPrefixed* const rows = texts.Rows();
  for (; word != end; word += 2) {
    p = Put(p, rows[size_t(rowOfClass[word[1]]) << 8 | word[0]]);
    if (p >= mark) {
      out.fill = size_t(p - base);
      WriteDown(out);
      p = base + out.fill;
    }
  }
  out.fill = size_t(p - base);
  if (lastBlock) FinalWrite(out);
}

}  // namespace lister
