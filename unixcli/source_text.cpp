#include "unixcli/source_text.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "macro/header.h"

namespace unixcli {
namespace {

using platform::TextDecoder;
using platform::TextEncoding;

// A text is read a piece at a time and decoded a portion at a time; a
// portion goes straight into the core's buffer when that has room for it
// as decoded, behind the bytes held back of the portion before.
constexpr size_t kPortion = 30 * 1024;
constexpr size_t kPiece = 2 * kPortion;
constexpr size_t kPortionRoom = 2 + TextDecoder::MaxOutput(kPortion);
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// The length of a stream, not known before its end: more than it can hold.
constexpr int64_t kStreamBound = INT64_MAX / 4;

}  // namespace

void SourceText::Rewind() {
  source_.Seek(start_);
  decoder_.emplace(encoding_);
  raw_ = {};
  readToEnd_ = false;
  taken_ = rawTaken_ = decodedEnd_ = held_ = 0;
  sourceDone_ = false;
  afterCr_ = lfOwed_ = false;
}

bool SourceText::Survey(bool stopAtHigh, bool& high, int64_t& loneLfs, bool& endsWithLf) {
  Rewind();
  platform::TextCounts counts;
  char last = 0;
  for (;;) {
    ReadPiece();
    if (raw_.empty()) break;
    platform::CountText(raw_, counts);
    last = raw_.back();
    if (counts.high && stopAtHigh) break;
  }
  high = counts.high;
  loneLfs = counts.loneLfs;
  endsWithLf = last == '\n';
  return !failedReading();
}

bool SourceText::DecodedLength(int64_t& length) {
  Rewind();
  length = 0;
  size_t delivered = 0;
  while (DecodePortion(DecodedBuffer(), delivered)) length += int64_t(delivered);
  return fault_ == TextDecoder::Fault::kNone;
}

bool SourceText::Examine(EncodingChoice choice, bool checkFirst) {
  char signature[4] = {};
  const std::string_view start(signature, source_.Peek(signature, 4));
  document_ = start == macro::kSignature;
  start_ = 0;
  if (document_) {
    length_ = source_.IsStream() ? kStreamBound : source_.Length();
    return source_.Seek(0);
  }
  fault_ = TextDecoder::Fault::kNone;
  const bool decodes = choice != EncodingChoice::kCp437;
  utf16_ = decodes && (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF"));
  if (utf16_) return false;
  if (decodes && start.starts_with(kUtf8Mark)) start_ = int64_t(kUtf8Mark.size());
  encoding_ = decodes || !source_.IsStream() ? TextEncoding::kUtf8 : TextEncoding::kCp437;
  way_ = Way::kDecode;
  if (source_.IsStream()) {
    // Read once, as it arrives, through the decoder: nothing is checked first.
    length_ = kStreamBound;
    Rewind();
    return !failedReading();
  }
  if (decodes && !checkFirst) {
    // The most it can decode to: an LF grows into CR LF, UTF-8 only shrinks.
    length_ = 2 * (source_.Length() - start_);
    Rewind();
    return !failedReading();
  }
  bool high = false, endsWithLf = false;
  int64_t loneLfs = 0;
  if (!Survey(decodes, high, loneLfs, endsWithLf)) return false;
  if (high && decodes) {
    if (DecodedLength(length_)) {
      Rewind();
      return !failedReading();
    }
    if (fault_ != TextDecoder::Fault::kNotUtf8 || choice != EncodingChoice::kAuto) return false;
    fault_ = TextDecoder::Fault::kNone;  // not UTF-8, so code page 437
    fellBack_ = true;
    if (!Survey(false, high, loneLfs, endsWithLf)) return false;
  }
  encoding_ = TextEncoding::kCp437;
  way_ = loneLfs > 0 ? Way::kAddCr : Way::kAsIs;
  length_ = source_.Length() - start_ + loneLfs;
  if (endsWithLf) length_ -= 2;  // the final line end, CR LF by now
  Rewind();
  return !failedReading();
}

void SourceText::NoteFault() {
  fault_ = decoder_->fault();
  faultPlace_ = decoder_->position();
  faultCharacter_ = decoder_->faultCharacter();
}

// The next piece of the source into its room, which is not cleared first:
// a short source costs no more than its own bytes.
void SourceText::ReadPiece() {
  if (readToEnd_) {  // a short piece was the last: nothing is asked again
    raw_ = {};
    return;
  }
  if (!rawRoom_) rawRoom_.reset(new char[kPiece]);
  raw_ = std::string_view(rawRoom_.get(), source_.Read(rawRoom_.get(), kPiece));
  readToEnd_ = raw_.size() < kPiece;
}

char* SourceText::DecodedBuffer() {
  if (!decoded_) decoded_.reset(new char[kPortionRoom]);
  return decoded_.get();
}

// A portion whose bytes end with an LF holds back its CR LF, and one that
// ends with a CR that CR, until the next shows whether the text ends there:
// its final line end compiles to nothing, a lone CR at its end is text.
bool SourceText::DecodePortion(char* out, size_t& delivered) {
  delivered = 0;
  if (sourceDone_ || decoder_->fault() != TextDecoder::Fault::kNone) return false;
  if (rawTaken_ == raw_.size()) {
    ReadPiece();
    rawTaken_ = 0;
  }
  std::memcpy(out, "\r\n", held_);
  if (raw_.empty()) {
    sourceDone_ = true;
    if (!decoder_->Finish()) NoteFault();
    delivered = held_ == 1 ? 1 : 0;
    held_ = 0;
    return delivered > 0;
  }
  const std::string_view portion(raw_.data() + rawTaken_,
                                 std::min(raw_.size() - rawTaken_, kPortion));
  rawTaken_ += portion.size();
  size_t written = 0;
  const bool decoded = decoder_->Decode(portion, out + held_, written);
  if (!decoded) NoteFault();
  const size_t total = held_ + written;
  held_ = !decoded ? 0 : portion.back() == '\n' ? 2 : portion.back() == '\r' ? 1 : 0;
  held_ = std::min(held_, total);
  delivered = total - held_;
  return true;
}

// The raw bytes with a CR before every lone LF, straight into buffer.
size_t SourceText::ReadAddingCr(char* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    if (lfOwed_) {
      buffer[done++] = '\n';
      lfOwed_ = afterCr_ = false;
      continue;
    }
    if (taken_ == raw_.size()) {
      ReadPiece();
      taken_ = 0;
      if (raw_.empty()) break;
    }
    // Up to the next LF, or as much as fits.
    const size_t room = std::min(count - done, raw_.size() - taken_);
    const char* from = raw_.data() + taken_;
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', room));
    const size_t run = lf ? size_t(lf - from) : room;
    if (run > 0) {
      std::memcpy(buffer + done, from, run);
      done += run;
      taken_ += run;
      afterCr_ = from[run - 1] == '\r';
    }
    if (!lf) continue;
    ++taken_;
    if (afterCr_) {
      buffer[done++] = '\n';
      afterCr_ = false;
    } else {
      buffer[done++] = '\r';
      lfOwed_ = true;
    }
  }
  return done;
}

size_t SourceText::ReadSource(char* buffer, size_t count) {
  if (document_ || way_ == Way::kAsIs) return source_.Read(buffer, count);
  if (way_ == Way::kAddCr) return ReadAddingCr(buffer, count);
  if (taken_ == decodedEnd_ && count >= kPortionRoom) {  // straight into the buffer
    size_t delivered = 0;
    while (DecodePortion(buffer, delivered) && delivered == 0) {
    }
    return delivered;
  }
  size_t done = 0;
  while (done < count) {
    if (taken_ == decodedEnd_) {
      taken_ = 0;
      if (!DecodePortion(DecodedBuffer(), decodedEnd_)) break;
      continue;
    }
    size_t n = std::min(count - done, decodedEnd_ - taken_);
    std::memcpy(buffer + done, decoded_.get() + taken_, n);
    taken_ += n;
    done += n;
  }
  return done;
}

bool SourceText::WriteMacro(const uint8_t* bytes, size_t count) {
  if (bytes != macroRoom_) return macro_.Write(bytes, count);
  macroRoom_ = nullptr;
  macro_.Used(count);
  return macro_.failure().empty();
}

uint8_t* SourceText::MacroRoom(size_t count) {
  macroRoom_ = reinterpret_cast<uint8_t*>(macro_.Room(count));
  return macroRoom_;
}

void SourceText::SeekSource(int64_t offset) {
  if (document_) source_.Seek(offset);
  else if (offset == 0) Rewind();
}

}  // namespace unixcli
