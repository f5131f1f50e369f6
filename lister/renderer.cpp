#include "lister/renderer.h"

#include <cstring>

#include "macro/char_maps.h"
#include "macro/words.h"

namespace lister {
namespace {

// The 9-byte tab code of a document.
constexpr uint8_t kTabCode[9] = {0xC1, 0, 0, 0, 0, 0, 0, 0, 0xC1};
constexpr uint8_t kExtendedCharacter = 0xC0;

uint8_t* Put(uint8_t* p, const LengthPrefixed& name) {
  std::memcpy(p, name.text.data(), name.length);
  return p + name.length;
}

// n in decimal, without leading zeros.
uint8_t* PutDecimal(uint8_t* p, unsigned n) {
  if (n >= 100) *p++ = uint8_t('0' + n / 100);
  if (n >= 10) *p++ = uint8_t('0' + n / 10 % 10);
  *p++ = uint8_t('0' + n % 10);
  return p;
}

// "{" n "}"
uint8_t* PutBraced(uint8_t* p, unsigned n) {
  *p++ = '{';
  p = PutDecimal(p, n);
  *p++ = '}';
  return p;
}

// A prefix, n and "}"
uint8_t* PutNumbered(uint8_t* p, const LengthPrefixed& prefix, unsigned n) {
  p = PutDecimal(Put(p, prefix), n);
  *p++ = '}';
  return p;
}

// "{" a "," b "}"
uint8_t* PutPair(uint8_t* p, unsigned a, unsigned b) {
  *p++ = '{';
  p = PutDecimal(p, a);
  *p++ = ',';
  p = PutDecimal(p, b);
  *p++ = '}';
  return p;
}

uint8_t* PutCharacter(uint8_t* p, uint8_t lo, bool document) {
  if (lo >= 0x20) {
    if (lo == '{') {
      *p++ = '{';
      *p++ = '{';
    } else if (lo >= 0x80 && document) {
      // Raw, such a byte would start a function code of the document.
      p = PutPair(p, 0, lo);
    } else {
      *p++ = lo;
    }
  } else if (lo == 0x09) {
    if (document) {
      std::memcpy(p, kTabCode, sizeof kTabCode);
      p += sizeof kTabCode;
    } else {
      *p++ = 0x09;
    }
  } else if (lo == 0x0A) {
    if (!document) *p++ = 0x0D;
    *p++ = 0x0A;
  } else if (lo >= 0x0E && !document) {
    *p++ = lo;
  }
  return p;
}

uint8_t* PutWordPerfectCharacter(uint8_t* p, macro::Word w, bool document) {
  uint8_t hi = macro::HighByte(w), lo = macro::LowByte(w);
  if (uint8_t c = macro::ControlCharacterFor(w)) return PutBraced(p, c);
  if (document) {
    *p++ = kExtendedCharacter;
    *p++ = lo;
    *p++ = hi;
    *p++ = kExtendedCharacter;
    return p;
  }
  if (uint8_t c = macro::HighCharacterFor(w)) {
    *p++ = c;
    return p;
  }
  return PutPair(p, hi, lo);
}

}  // namespace

void RenderWords(TextOutput& out, std::string_view block, bool lastBlock) {
  const bool document = out.mode == OutputMode::kDocument;
  const NameTables& names = out.names;
  const auto* word = reinterpret_cast<const uint8_t*>(block.data());
  const uint8_t* const end = word + block.size() / 2 * 2;
  uint8_t* const base = out.data.get();
  uint8_t* const mark = base + kFlushUnit;
  uint8_t* p = base + out.fill;
  for (; word != end; word += 2) {
    const uint8_t lo = word[0], hi = word[1];
    switch (hi) {
      case 0x00:
        p = PutCharacter(p, lo, document);
        break;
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
      default:
        if (hi <= 0x0C) p = PutWordPerfectCharacter(p, macro::MakeWord(hi, lo), document);
        break;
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
