#include "lister/renderer.h"

#include <cstring>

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

// n in decimal, without leading zeros.
uint8_t* PutDecimal(uint8_t* p, unsigned n) {
  if (n >= 100) *p++ = uint8_t('0' + n / 100);
  if (n >= 10) *p++ = uint8_t('0' + n / 10 % 10);
  *p++ = uint8_t('0' + n % 10);
  return p;
}

// A prefix, n and "}"
uint8_t* PutNumbered(uint8_t* p, const LengthPrefixed& prefix, unsigned n) {
  p = PutDecimal(Put(p, prefix), n);
  *p++ = '}';
  return p;
}

// Builds a text byte by byte.
struct TextBuilder {
  LengthPrefixed text;
  TextBuilder& operator<<(uint8_t byte) {
    text.text[text.length++] = byte;
    return *this;
  }
  TextBuilder& operator<<(std::string_view bytes) {
    for (char c : bytes) *this << uint8_t(c);
    return *this;
  }
  TextBuilder& Decimal(unsigned n) {
    text.length = uint8_t(PutDecimal(text.text.data() + text.length, n) - text.text.data());
    return *this;
  }
};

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

}  // namespace

CharacterTexts::CharacterTexts(OutputMode mode) : mode_(mode), texts_(kCount) {
  const bool document = mode == OutputMode::kDocument;
  for (unsigned w = 0; w < kCount; ++w)
    texts_[w] = w < 0x100 ? CharacterText(uint8_t(w), document)
                          : WordPerfectCharacterText(macro::Word(w), document);
}

void RenderWords(TextOutput& out, const CharacterTexts& characters, std::string_view block,
                 bool lastBlock) {
  const bool document = out.mode == OutputMode::kDocument;
  const NameTables& names = out.names;
  const auto* word = reinterpret_cast<const uint8_t*>(block.data());
  const uint8_t* const end = word + block.size() / 2 * 2;
  uint8_t* const base = out.data.get();
  uint8_t* const mark = base + kFlushUnit;
  uint8_t* p = base + out.fill;
  for (; word != end; word += 2) {
    const uint8_t lo = word[0], hi = word[1];
    const macro::Word w = macro::MakeWord(hi, lo);
    if (w < CharacterTexts::kCount) {
      p = Put(p, characters[w]);
    } else {
      switch (hi) {
        case macro::kCommandClass:
          p = lo < kCommandNameCount ? Put(p, names.commandNames[lo])
                                     : PutNumbered(p, names.prefixes[kMacroCmd], lo);
          break;
        case macro::kKeyMacroClass:
          p = PutNumbered(p, names.prefixes[kKeyMacro], lo);
          break;
        case macro::kAltClass:
          p = Put(p, names.prefixes[kAlt]);
          *p++ = (document && lo >= 0x7F) ? ' ' : lo;
          *p++ = '}';
          break;
        case macro::kVariableClass:
          p = PutNumbered(p, names.prefixes[kVar], lo);
          break;
        case macro::kKeyClass:
          p = lo < kKeyNameCount ? Put(p, names.keyNames[lo])
                                 : PutNumbered(p, names.prefixes[kKeyCmd], lo);
          break;
        default:  // 0x0D - 0x7F, 0x81 - 0xFB: nothing
          break;
      }
    }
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
