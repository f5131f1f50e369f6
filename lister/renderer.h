#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lister/text_output.h"

namespace lister {

// Renders a block of little-endian macro words, ending in the terminator
// word, as brace-code text appended to the output. The buffer is written
// down after every word that fills a piece; with lastBlock the rest is
// written too. Write failures are left in the error state.
void RenderWords(TextOutput& out, std::string_view block, bool lastBlock);

}  // namespace lister
