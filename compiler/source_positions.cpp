/*
 * Turns byte offsets into line and column while a text is read forward: each call counts only the
 * bytes between the offset already counted and the new one, so offsets must not go back.
 */
#include "compiler/source_positions.h"

#include <algorithm>
#include <cstring>

#include "compiler/text_survey.h"

namespace compiler {

void LineCounter::CountTo(std::string_view text, int64_t origin, int64_t end) {
  const int64_t from = std::max(counted_, origin);
  if (end <= from) return;
  const char* const first = text.data() + (from - origin);
  const size_t length = size_t(end - from);
  // Counted in one pass, the last found from the end in another.
  if (const void* lf = memrchr(first, '\n', length)) {
    line_ += CountLineEnds(first, first + length);
    lineStart_ = origin + (static_cast<const char*>(lf) - text.data()) + 1;
  }
  // The half-open range counts the kept line end once; max keeps a later LF's line start.
  if (keptLineEnd_ >= from && keptLineEnd_ < end) {
    ++line_;
    lineStart_ = std::max(lineStart_, keptLineEnd_ + 1);
  }
  counted_ = end;
}

LinePlace LineCounter::PlaceOf(std::string_view text, int64_t origin, int64_t offset) {
  CountTo(text, origin, offset);
  return {line_, offset - lineStart_ + 1};
}

}  // namespace compiler
