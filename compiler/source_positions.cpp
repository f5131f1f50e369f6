#include "compiler/source_positions.h"

#include <algorithm>
#include <string>

#include "compiler/reader.h"

namespace compiler {

std::vector<LinePlace> FindLinePlaces(ConversionIo& io, const std::vector<int64_t>& offsets) {
  std::vector<LinePlace> places;
  ReaderState reader;
  ScannerState scanner;
  std::string text;
  SourceKind kind = RecogniseSource(reader, io, text);
  if (kind != SourceKind::kAscii && kind != SourceKind::kDocument) return places;
  int64_t line = 1, lineStart = 0;  // lineStart: the offset behind the last LF
  bool endOfSource = false, openComment = false;
  size_t next = 0;
  while (next < offsets.size()) {
    NextChunk(reader, scanner, io, text, endOfSource, openComment);
    const int64_t origin = reader.textOrigin;
    const int64_t end = origin + int64_t(text.size());
    int64_t counted = origin;
    // Counts the line ends of this chunk up to the offset target.
    auto countTo = [&](int64_t target) {
      for (int64_t at = counted; at < target; ++at)
        if (text[size_t(at - origin)] == '\n') {
          ++line;
          lineStart = at + 1;
        }
      counted = target;
    };
    while (next < offsets.size() && (offsets[next] < end || endOfSource)) {
      countTo(std::min(offsets[next], end));
      places.push_back({line, offsets[next] - lineStart + 1});
      ++next;
    }
    countTo(end);
    if (endOfSource) break;
  }
  return places;
}

}  // namespace compiler
