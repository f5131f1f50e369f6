#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace compiler {

// A place in a source's text: 1-based line and column. Lines end with LF;
// a column counts the bytes of the text as the reader delivers it.
struct LinePlace {
  int64_t line = 1;
  int64_t column = 1;
  bool operator==(const LinePlace&) const = default;
};

// Where the text of a macro body's word begins: its source offset (as
// RecordUnknownCode gives them) and its line and column.
struct WordPlace {
  int64_t offset = 0;
  LinePlace line;
  bool operator==(const WordPlace&) const = default;
};

// Source text that the macro does not keep as it stands.
enum class LostText {
  kNulByte,              // in a text, dropped
  kDescriptionCut,       // the description's characters from the 40th on
  kControlInDescription  // kept, but a listing shows the description only up to it
};

// An unknown code as the compiler found it.
struct UnknownCodeFound {
  std::string_view reportText;  // as the report records it
  int64_t reportOffset = 0;     // where the report text begins (see RecordUnknownCode)
  std::string_view code;        // the report text, or a code open at the end in full
  LinePlace place;              // of the code's "{", or of a stray "}"; counted only
                                // when the compiler state counts lines
};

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
  virtual void RecordUnknownCode(std::string_view /*reportText*/, int64_t /*sourceOffset*/) {}
  // Text the macro does not keep, at its place; told only when the
  // compiler state counts lines.
  virtual void FoundLostText(LostText /*what*/, LinePlace /*place*/) {}
  // Every unknown code comes here first.
  virtual void FoundUnknownCode(const UnknownCodeFound& found) {
    RecordUnknownCode(found.reportText, found.reportOffset);
  }
};

}  // namespace compiler
