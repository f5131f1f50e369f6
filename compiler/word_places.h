#pragma once
#include <cstdint>
#include <vector>

#include "compiler/conversion_io.h"

namespace compiler {

// The places of body words, counted from the body's first word, in
// ascending order. Found by compiling the source again from its start, the
// macro and the report thrown away, in one reading that stops behind the
// last word wanted; the io must deliver the source from its start. A place
// behind the body's end is not found. Lines and columns are counted only
// withLines (else each is 1:1).
std::vector<WordPlace> FindWordPlaces(ConversionIo& io, const std::vector<int64_t>& places,
                                      bool withLines = true);

}  // namespace compiler
