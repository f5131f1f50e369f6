#include "lister/renderer.h"

#include <algorithm>
#include <cstring>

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
constexpr uint8_t kCodeClasses[] = {macro::kCommandClass, macro::kKeyMacroClass,
                                    macro::kAltClass, macro::kVariableClass, macro::kKeyClass};

}  // namespace

WordTexts::WordTexts(OutputMode mode, Spelling spelling)
    : mode_(mode), spelling_(spelling), texts_(256) {
  const bool document = mode == OutputMode::kDocument;
  const NameTables names = NameTablesFor(mode);
  auto dosText = [&](macro::Word w) -> LengthPrefixed {
    const uint8_t hi = macro::HighByte(w);
    if (hi == 0) return CharacterText(macro::LowByte(w), document);
    if (hi < kCharacterWords >> 8) return WordPerfectCharacterText(w, document);
    return CodeText(w, names, document);
  };
  auto addRow = [&](uint8_t hi, auto textOf) {
    rowOfClass_[hi] = uint8_t(texts_.size() >> 8);
    for (unsigned lo = 0; lo < 0x100; ++lo)
      texts_.push_back(textOf(macro::MakeWord(hi, uint8_t(lo))));
  };
  auto addRows = [&](auto textOf) {
    for (unsigned hi = 0; hi < kCharacterWords >> 8; ++hi) addRow(uint8_t(hi), textOf);
    for (uint8_t hi : kCodeClasses) addRow(hi, textOf);
  };
  if (spelling == Spelling::kDos) {
    addRows(dosText);
    return;
  }
  texts_.clear();
  rowOfClass_.fill(kRawRow);
  addRows([&](macro::Word w) { return LosslessText(w, dosText(w), document); });
  behindBrace_.reserve(texts_.size());
  for (const LengthPrefixed& text : texts_) behindBrace_.push_back(BytesBehindLastBrace(text));
}

LengthPrefixed WordTexts::operator[](macro::Word w) const {
  const uint8_t row = rowOfClass_[macro::HighByte(w)];
  if (row == kRawRow) return RawText(w);
  return texts_[size_t(row) << 8 | macro::LowByte(w)];
}

namespace {

// The lossless loop: the fast one's look-up, the raw form for classes
// without a row, and what the "}" character needs to know of the text
// before it. A raw "}" is written only close behind a "{", where KL reads
// it as one "}", and never right behind another raw "}", which KL would
// read with it as the escape "}}".
void RenderLossless(TextOutput& out, const WordTexts& texts, const uint8_t* word,
                    const uint8_t* end) {
  uint8_t* const base = out.data.get();
  uint8_t* const mark = base + kFlushUnit;
  uint8_t* p = base + out.fill;
  // Held here for the reason the fast loop gives.
  const std::array<uint8_t, 256> rowOfClass = texts.RowOfClass();
  const LengthPrefixed* const rows = texts.Rows();
  const uint8_t* const behindBrace = texts.BytesBehindBrace();
  const uint8_t spelledBehindBrace = BytesBehindLastBrace(kSpelledCloseBrace);
  unsigned bytesBehindBrace = out.bytesBehindBrace;
  bool rawCloseBraceLast = out.rawCloseBraceLast;
  LengthPrefixed raw;
  for (; word != end; word += 2) {
    const uint8_t row = rowOfClass[word[1]];
    const LengthPrefixed* text;
    unsigned behind;
    if (row == WordTexts::kRawRow) {
      raw = RawText(macro::MakeWord(word[1], word[0]));
      text = &raw;
      behind = raw.length - 1u;
    } else {
      const size_t index = size_t(row) << 8 | word[0];
      text = &rows[index];
      behind = behindBrace[index];
    }
    bool rawCloseBrace = false;
    if (word[0] == '}' && word[1] == 0) {
      rawCloseBrace = bytesBehindBrace <= kCloseBraceReach && !rawCloseBraceLast;
      if (!rawCloseBrace) {
        text = &kSpelledCloseBrace;
        behind = spelledBehindBrace;
      }
    }
    if (text->length == 0) continue;
    p = Put(p, *text);
    bytesBehindBrace =
        behind != kNoBrace ? behind : std::min(bytesBehindBrace + text->length, 255u);
    rawCloseBraceLast = rawCloseBrace;
    if (p >= mark) {
      out.fill = size_t(p - base);
      WriteDown(out);
      p = base + out.fill;
    }
  }
  out.fill = size_t(p - base);
  out.bytesBehindBrace = uint8_t(bytesBehindBrace);
  out.rawCloseBraceLast = rawCloseBraceLast;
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
