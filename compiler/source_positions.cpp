#include "compiler/source_positions.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "compiler/reader.h"

namespace compiler {

void LineCounter::CountTo(std::string_view text, int64_t origin, int64_t end) {
  const int64_t from = std::max(counted_, origin);
  if (end <= from) return;
  const char* p = text.data() + (from - origin);
  const char* const last = text.data() + (end - origin);
  while (const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(last - p)))) {
    ++line_;
    lineStart_ = origin + (lf - text.data()) + 1;
    p = lf + 1;
  }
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

std::vector<LinePlace> FindLinePlaces(ConversionIo& io, const std::vector<int64_t>& offsets) {
  std::vector<LinePlace> places;
  ReaderState reader;
  ScannerState scanner;
  std::string text;
  SourceKind kind = RecogniseSource(reader, io, text);
  if (kind != SourceKind::kAscii && kind != SourceKind::kDocument) return places;
  LineCounter lines;
  bool endOfSource = false, openComment = false;
  size_t next = 0;
  while (next < offsets.size()) {
    NextChunk(reader, scanner, io, text, endOfSource, openComment);
    const int64_t origin = reader.textOrigin;
    const int64_t end = origin + int64_t(text.size());
    for (; next < offsets.size() && (offsets[next] < end || endOfSource); ++next)
      places.push_back(lines.PlaceOf(text, origin, std::min(offsets[next], end)));
    lines.CountAll(text, origin);
    if (endOfSource) break;
  }
  return places;
}

}  // namespace compiler
