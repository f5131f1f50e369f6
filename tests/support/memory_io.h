#pragma once
// A conversion for tests: the source held in memory, the macro file and the
// unknown codes collected in memory, and a write that fails on request.
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/conversion_io.h"

namespace testing_support {

class MemoryIo : public compiler::ConversionIo {
 public:
  explicit MemoryIo(std::string source) : source_(std::move(source)) {}

  int64_t SourceLength() override { return int64_t(source_.size()); }
  size_t ReadSource(char* buffer, size_t count) override;
  void SeekSource(int64_t offset) override { offset_ = size_t(offset); }
  void CloseSource() override { closed = true; }
  bool WriteMacro(const uint8_t* bytes, size_t count) override;
  void RecordUnknownCode(std::string_view reportText, int64_t sourceOffset) override {
    unknownCodes.emplace_back(reportText);
    unknownOffsets.push_back(sourceOffset);
  }
  void FoundUnknownCode(const compiler::UnknownCodeFound& found) override {
    unknownPlaces.push_back(found.place);
    RecordUnknownCode(found.reportText, found.reportOffset);
  }

  std::string macro;                      // the bytes written
  std::vector<size_t> writes;             // the size of each write
  std::vector<std::string> unknownCodes;  // the report texts recorded
  std::vector<int64_t> unknownOffsets;    // and where each begins
  std::vector<compiler::LinePlace> unknownPlaces;  // where each code stands, when counted
  bool closed = false;
  size_t failWritesFrom = SIZE_MAX;       // a write that would pass this size fails

 private:
  std::string source_;
  size_t offset_ = 0;
};

// The line and column of offset in text, counted directly.
compiler::LinePlace PlaceIn(const std::string& text, size_t offset);

}  // namespace testing_support
