#pragma once
#include <cstdint>
#include <vector>

#include "compiler/conversion_io.h"

namespace compiler {

// The source offsets (as RecordUnknownCode gives them) where the texts of
// body words begin: places counted from the body's first word, in ascending
// order. Found by compiling the source again from its start, the macro and
// the report thrown away; the io must deliver the source from its start.
// A place behind the body's end gets no offset.
std::vector<int64_t> FindWordOffsets(ConversionIo& io, const std::vector<int64_t>& places);

}  // namespace compiler
