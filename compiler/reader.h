#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/conversion_io.h"
#include "compiler/scanner.h"
#include "compiler/stripper.h"
#include "compiler/text_survey.h"

namespace compiler {

constexpr size_t kBlockSize = 4096;

enum class SourceKind { kAscii, kDocument, kNotDocument, kEncrypted, kEmpty };

// The source read ahead in pieces larger than a block, which saves most of
// the system calls; never past the length the source had when it was
// recognised.
struct ReadAhead {
  static constexpr size_t kSize = 64 * 1024;
  std::vector<char> bytes;     // up to kSize bytes, as many as the source has
  size_t next = 0, end = 0;    // the part not yet taken
  int64_t unfetched = 0;       // bytes of the source behind the read-ahead
  int64_t taken = 0;           // the bytes taken from it since the source's start
  // While surveying (from a source's first chunk on), what the bytes taken
  // hold; nulOrFf of the last block read only.
  bool surveying = false;
  TextSurvey survey;
};

struct ReaderState {
  bool started = false;
  bool document = false;
  int64_t length = 0;
  int64_t remaining = 0;        // bytes not yet read
  int64_t documentPointer = 0;  // offset of a document's text area
  StripCarry carry;             // also the CR an ASCII chunk ended with
  // The source's text as delivered, chunk after chunk, is one stream:
  int64_t delivered = 0;        // its bytes delivered so far
  int64_t textOrigin = 0;       // its offset of the current chunk's first byte
  ReadAhead ahead;
};

// Prepares the reader for a new source: records its length and, unless it is
// empty, reads its first block into text and tells what kind of file it is.
SourceKind RecogniseSource(ReaderState& reader, ConversionIo& io, std::string& text);

// Surveys the bytes of an ASCII source from here on, as they are taken:
// the first chunk, which RecogniseSource has just read, at once.
void StartSurvey(ReaderState& reader, const std::string& text);

// Leaves the next chunk of the source in text. Sets endOfSource with the
// last chunk (and closes the source); puts "{:}" in front of the chunk when
// openComment is set, and clears it. A source that delivers fewer bytes than
// its length promised ends where its bytes end, with the chunk that holds its
// last byte: nothing is made up. So a length may be an upper bound.
void NextChunk(ReaderState& reader, ScannerState& scanner, ConversionIo& io, std::string& text,
               bool& endOfSource, bool& openComment);

}  // namespace compiler
