#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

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
  // Room for count bytes in the macro file's own buffer, or null: the core
  // then builds its next block there, and a WriteMacro of that room takes
  // it without a copy. A room holds until the next WriteMacro.
  virtual uint8_t* MacroRoom(size_t /*count*/) { return nullptr; }
  // The macro file is complete: writes what is still held; false on failure.
  virtual bool FinishMacro() { return true; }
  // sourceOffset: where the report text begins in the source's text as the
  // reader delivers it (an ASCII source's bytes, a document's text once
  // stripped), counted from 0.
  virtual void RecordUnknownCode(std::string_view reportText, int64_t sourceOffset) = 0;
};

}  // namespace compiler
