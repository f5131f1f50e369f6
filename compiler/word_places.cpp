/*
 * Finds where body words begin by running the ordinary conversion with a search hung on its state,
 * over an io that passes reads on and drops the macro bytes and unknown codes.
 */
#include "compiler/word_places.h"

#include "compiler/conversion.h"

namespace compiler {
namespace {

// The source of another io; nothing is written or reported.
class SourceOnly : public ConversionIo {
 public:
  explicit SourceOnly(ConversionIo& io) : io_(io) {}
  int64_t SourceLength() override { return io_.SourceLength(); }
  size_t ReadSource(char* buffer, size_t count) override { return io_.ReadSource(buffer, count); }
  void SeekSource(int64_t offset) override { io_.SeekSource(offset); }
  void CloseSource() override { io_.CloseSource(); }
  // Dropped bytes count as written, so the conversion sees no failed write.
  bool WriteMacro(const uint8_t*, size_t) override { return true; }
  void RecordUnknownCode(std::string_view, int64_t) override {}

 private:
  ConversionIo& io_;
};

}  // namespace

std::vector<WordPlace> FindWordPlaces(ConversionIo& io, const std::vector<int64_t>& places,
                                      bool withLines) {
  // With no places wanted the io is not read at all.
  if (places.empty()) return {};
  WordPlaceSearch search;
  search.wanted = places;
  CompilerState state;
  state.placeSearch = &search;
  state.countLines = withLines;
  SourceOnly source(io);
  ConvertSource(state, source);
  return search.found;
}

}  // namespace compiler
