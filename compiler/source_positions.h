#pragma once
#include <cstdint>
#include <string_view>

#include "compiler/conversion_io.h"

namespace compiler {

// Lines counted as a source's text goes by, chunk after chunk, so that
// places are found on the way without reading the source again.
class LineCounter {
 public:
  // The place of offset, which lies in text (whose first byte is at origin)
  // and at or after every offset asked before.
  LinePlace PlaceOf(std::string_view text, int64_t origin, int64_t offset);
  // A line end at offset that the text no longer shows (the description's
  // line is blanked out in place) is still counted.
  void KeepLineEnd(int64_t offset) { keptLineEnd_ = offset; }
  // Counts the rest of text, before the next chunk takes its place.
  void CountAll(std::string_view text, int64_t origin) {
    CountTo(text, origin, origin + int64_t(text.size()));
  }
  // Everything before end has been counted elsewhere: lineEnds LFs, the
  // last at lastLineEnd (-1: none).
  void CountedTo(int64_t end, int64_t lineEnds, int64_t lastLineEnd) {
    if (end <= counted_) return;
    counted_ = end;
    line_ = 1 + lineEnds;
    lineStart_ = lastLineEnd + 1;
  }

 private:
  void CountTo(std::string_view text, int64_t origin, int64_t end);
  int64_t counted_ = 0;  // the offset counted up to
  int64_t line_ = 1;
  int64_t lineStart_ = 0;  // the offset behind the last LF
  int64_t keptLineEnd_ = -1;
};

}  // namespace compiler
