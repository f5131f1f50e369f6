#pragma once
#include <cstdint>
#include <vector>

#include "compiler/conversion_io.h"

namespace compiler {

// A place in a source's text: 1-based line and column. Lines end with LF;
// a column counts the bytes of the text as the reader delivers it.
struct LinePlace {
  int64_t line = 1;
  int64_t column = 1;
};

// The places of source offsets (as RecordUnknownCode gives them, in
// ascending order), found by reading the source again from its start
// through the reader, a chunk at a time. The io must deliver the source
// from its start.
std::vector<LinePlace> FindLinePlaces(ConversionIo& io, const std::vector<int64_t>& offsets);

}  // namespace compiler
