#pragma once
#include <cstdint>

#include "macro/words.h"

namespace macro {

// Code page 437 characters and the WordPerfect character words that show the
// same glyph. KL reads them forwards, UNL backwards.
constexpr int kControlFirst = 0x01, kControlLast = 0x1F;  // 31 entries
constexpr int kHighFirst = 0x7C, kHighLast = 0xFE;        // 131 entries

Word ControlCharacterWord(uint8_t c);  // c in 0x01 - 0x1F
Word HighCharacterWord(uint8_t c);     // c in 0x7C - 0xFE

// The byte whose map entry is the word, or 0 when neither map holds it.
uint8_t ControlCharacterFor(Word w);
uint8_t HighCharacterFor(Word w);

}  // namespace macro
