/*
 * Serves a source from memory in pieces, collects the macro written, and counts line and column
 * independently for comparison.
 */
#include "tests/support/memory_io.h"

#include <algorithm>
#include <cstring>

namespace testing_support {

size_t MemoryIo::ReadSource(char* buffer, size_t count) {
  // At or past the end, as after a far seek, this yields 0 instead of letting the subtraction
  // wrap.
  size_t n = offset_ < source_.size() ? std::min(count, source_.size() - offset_) : 0;
  if (n > 0) std::memcpy(buffer, source_.data() + offset_, n);
  offset_ += n;
  return n;
}

bool MemoryIo::WriteMacro(const uint8_t* bytes, size_t count) {
  // A refused write leaves nothing behind; one that ends exactly at the limit still succeeds.
  if (macro.size() + count > failWritesFrom) return false;
  macro.append(reinterpret_cast<const char*>(bytes), count);
  writes.push_back(count);
  return true;
}

compiler::LinePlace PlaceIn(const std::string& text, size_t offset) {
  compiler::LinePlace place;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++place.line;
      place.column = 1;
    } else {
      ++place.column;
    }
  }
  return place;
}

}  // namespace testing_support
