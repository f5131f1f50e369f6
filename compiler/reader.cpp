#include "compiler/reader.h"

#include <algorithm>
#include <cstring>

#include "macro/header.h"

namespace compiler {
namespace {

constexpr size_t kLongBlock = 5120;
constexpr size_t kKeptTail = 1024;
constexpr size_t kLateTextArea = 3072;  // a text area beyond this offset of a block
constexpr std::string_view kCommentPrefix = "{:}";  // goes on with a comment left open

// Refills the read-ahead once it is dry and the length promises more; false
// when nothing came.
bool Refill(ReadAhead& ahead, ConversionIo& io) {
  if (ahead.next != ahead.end) return true;
  if (ahead.unfetched <= 0) return false;
  const size_t wanted = size_t(std::min<int64_t>(ahead.unfetched, int64_t(ReadAhead::kSize)));
  if (ahead.bytes.size() < wanted) ahead.bytes.resize(wanted);  // a short source, a short room
  ahead.next = 0;
  ahead.end = io.ReadSource(ahead.bytes.data(), wanted);
  ahead.unfetched -= int64_t(ahead.end);
  return ahead.end > 0;
}

// Up to count bytes of the source from the read-ahead, refilled as it runs
// dry; the bytes delivered.
size_t ReadAheadInto(ReadAhead& ahead, ConversionIo& io, char* out, size_t count) {
  size_t got = 0;
  while (got < count) {
    if (!Refill(ahead, io)) break;
    const size_t n = std::min(count - got, ahead.end - ahead.next);
    if (ahead.surveying)
      CopySurveying(out + got, ahead.bytes.data() + ahead.next, n, ahead.taken, ahead.survey);
    else std::memcpy(out + got, ahead.bytes.data() + ahead.next, n);
    ahead.next += n;
    ahead.taken += int64_t(n);
    got += n;
  }
  return got;
}

// Reading goes on from offset; the read-ahead starts afresh there.
void SeekAhead(ReaderState& reader, ConversionIo& io, int64_t offset) {
  io.SeekSource(offset);
  reader.ahead.next = reader.ahead.end = 0;
  reader.ahead.unfetched = reader.length - offset;
}

// Reads count bytes into text; false when the source ends with them: it
// delivered fewer (it has shrunk since its length was taken, or failed, or
// its length was only an upper bound), or nothing behind them although its
// length promised more. text holds what came.
bool ReadBlock(ReaderState& reader, ConversionIo& io, std::string& text, size_t count) {
  text.resize(count);
  reader.ahead.survey.nulOrFf = false;
  size_t got = ReadAheadInto(reader.ahead, io, text.data(), count);
  text.resize(got);
  if (got < count) return false;
  return count == 0 || reader.ahead.unfetched <= 0 || Refill(reader.ahead, io);
}

// A block of the source; a short one ends the source where the file ends now.
void ReadNextBlock(ReaderState& reader, ConversionIo& io, std::string& text, size_t count,
                   bool& endOfSource) {
  if (ReadBlock(reader, io, text, count)) return;
  reader.remaining = 0;
  endOfSource = true;
}

// The size of the next block, no more than is left; the last one sets
// endOfSource.
size_t TakeBlock(ReaderState& reader, size_t wanted, bool& endOfSource) {
  int64_t size = int64_t(wanted);
  if (size > reader.remaining) {
    size = std::max<int64_t>(reader.remaining, 0);
    endOfSource = true;
  }
  reader.remaining -= size;
  return size_t(size);
}

// The first chunk of a document: its text area, with at least 1024 bytes of
// it whenever the file has them. Gives the offset where stripping starts.
size_t FirstDocumentChunk(ReaderState& reader, ConversionIo& io, std::string& text,
                          bool& endOfSource) {
  const int64_t pointer = reader.documentPointer;
  const size_t d = size_t(pointer % int64_t(kBlockSize));
  if (pointer >= int64_t(kBlockSize)) {
    const int64_t a = pointer - int64_t(d);
    reader.remaining = reader.length - a;
    size_t size = TakeBlock(reader, d > kLateTextArea ? kLongBlock : kBlockSize, endOfSource);
    if (size > 0) SeekAhead(reader, io, a);
    ReadNextBlock(reader, io, text, size, endOfSource);
    return d;
  }
  if (d > kLateTextArea && !endOfSource) {
    std::string kept = text.substr(text.size() - kKeptTail);
    ReadNextBlock(reader, io, text, TakeBlock(reader, kBlockSize, endOfSource), endOfSource);
    text.insert(0, kept);
    return d - kLateTextArea;
  }
  return d;
}

}  // namespace

void StartSurvey(ReaderState& reader, const std::string& text) {
  reader.ahead.survey = TextSurvey{};
  reader.ahead.surveying = true;
  SurveyText(text, 0, reader.ahead.survey);
}

SourceKind RecogniseSource(ReaderState& reader, ConversionIo& io, std::string& text) {
  std::vector<char> aheadBytes = std::move(reader.ahead.bytes);  // kept from source to source
  reader = ReaderState{};
  reader.ahead.bytes = std::move(aheadBytes);
  reader.length = reader.remaining = reader.ahead.unfetched = io.SourceLength();
  text.clear();
  if (reader.length == 0) return SourceKind::kEmpty;
  if (!ReadBlock(reader, io, text, size_t(std::min<int64_t>(reader.length, int64_t(kBlockSize)))))
    reader.length = reader.remaining = int64_t(text.size());
  if (text.empty()) return SourceKind::kEmpty;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t size = text.size();
  if (text.compare(0, 4, macro::kSignature) != 0) return SourceKind::kAscii;
  reader.documentPointer = macro::Read32(bytes, size, 4);
  auto at = [&](size_t offset) { return offset < size ? bytes[offset] : 0; };
  if (at(8) != 1 || at(9) != 10 || at(10) != 0) return SourceKind::kNotDocument;
  if (at(12) != 0) return SourceKind::kEncrypted;
  reader.document = true;
  return SourceKind::kDocument;
}

void NextChunk(ReaderState& reader, ScannerState& scanner, ConversionIo& io, std::string& text,
               bool& endOfSource, bool& openComment) {
  size_t start = 0;
  bool readNext = reader.started;
  if (!reader.started) {
    reader.started = true;
    endOfSource = false;
    openComment = false;
    if (reader.remaining > int64_t(kBlockSize)) {
      reader.remaining -= int64_t(kBlockSize);
    } else {
      reader.remaining = 0;
      endOfSource = true;
    }
    if (reader.document) start = FirstDocumentChunk(reader, io, text, endOfSource);
    SelectVariant(scanner, reader.document);
    reader.carry = StripCarry{};
  }
  for (;;) {
    if (readNext) {
      ReadNextBlock(reader, io, text, TakeBlock(reader, kBlockSize, endOfSource), endOfSource);
      if (!reader.carry.carried.empty()) text.insert(0, reader.carry.carried);
      start = 0;
    }
    readNext = true;
    if (!reader.document) break;
    StripDocument(text, start, reader.carry);
    if (!text.empty() || endOfSource) break;
  }
  if (!reader.document) {
    reader.carry.carried.clear();
    if (reader.remaining > 0 && !text.empty() && text.back() == '\r') {
      text.pop_back();
      reader.carry.carried = "\r";
    }
  }
  reader.textOrigin = reader.delivered;
  reader.delivered += int64_t(text.size());
  if (openComment) {
    text.insert(0, kCommentPrefix);
    reader.textOrigin -= int64_t(kCommentPrefix.size());
    openComment = false;
  }
  if (reader.remaining <= 0) {
    reader.started = false;
    endOfSource = true;
    io.CloseSource();
  }
}

}  // namespace compiler
