#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace compiler {

// Everything a conversion reads and writes: the open source, the macro file
// and the unknown-code report.
class ConversionIo {
 public:
  virtual ~ConversionIo() = default;
  virtual int64_t SourceLength() = 0;
  // Up to count bytes from the source's current position; the bytes delivered.
  virtual size_t ReadSource(char* buffer, size_t count) = 0;
  virtual void SeekSource(int64_t offset) = 0;
  virtual void CloseSource() = 0;
  // Appends to the macro file; false when the write failed.
  virtual bool WriteMacro(const uint8_t* bytes, size_t count) = 0;
  // The macro file is complete: writes what is still held; false on failure.
  virtual bool FinishMacro() { return true; }
  // sourceOffset: where the report text begins in the source's text as the
  // reader delivers it (an ASCII source's bytes, a document's text once
  // stripped), counted from 0.
  virtual void RecordUnknownCode(std::string_view reportText, int64_t sourceOffset) = 0;
};

// A source held in memory and a macro file collected in memory.
class MemoryIo : public ConversionIo {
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

  std::string macro;                      // the bytes written
  std::vector<size_t> writes;             // the size of each write
  std::vector<std::string> unknownCodes;  // the report texts recorded
  std::vector<int64_t> unknownOffsets;    // and where each begins
  bool closed = false;
  size_t failWritesFrom = SIZE_MAX;       // a write that would pass this size fails

 private:
  std::string source_;
  size_t offset_ = 0;
};

}  // namespace compiler
