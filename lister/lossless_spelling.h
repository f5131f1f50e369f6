#pragma once
// The lossless spelling: every word but 0x0000 in a form that KL compiles
// back to that word, whatever stands beside it, and descriptions cut to
// what KL can store again.
#include <cstdint>
#include <string_view>

#include "lister/name_tables.h"
#include "lister/text_output.h"
#include "macro/words.h"

namespace lister {

// The text of w, given its DOS text: the DOS text where KL reads it back as
// w, otherwise a numbered or the raw "{hi,lo}" form. The "}" character is
// "}", which the renderer replaces by kSpelledCloseBrace where a raw "}"
// could be read together with the next one.
LengthPrefixed LosslessText(macro::Word w, const LengthPrefixed& dosText, bool document);

// "{hi,lo}": KL's raw form, good for every word but 0x0000.
LengthPrefixed RawText(macro::Word w);

// The "}" character spelled as a number.
extern const LengthPrefixed kSpelledCloseBrace;

// A raw "}" is one "}" to KL when a "{" stands at most this many bytes
// before it, and the next byte is no "}".
constexpr uint8_t kCloseBraceReach = 14;

// The part of a description (trailing blanks and NULs already removed) that
// a listing in the mode carries back to KL: up to the first byte that is
// not a tab or a printable character other than "~" (0x20 - 0x7D, 0x80 -
// 0xFF; in a document 0x20 - 0x7D only, since the document path changes
// the others), at most the 39 characters KL keeps, without trailing blanks.
std::string_view HeldDescription(std::string_view description, OutputMode mode);

}  // namespace lister
