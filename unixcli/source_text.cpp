#include "unixcli/source_text.h"

#include <cstring>

namespace unixcli {
namespace {

using platform::TextDecoder;
using platform::TextEncoding;

constexpr size_t kPiece = 64 * 1024;
constexpr std::string_view kDocumentSignature = "\xFFWPC";

}  // namespace

void SourceText::Rewind() {
  source_.Seek(0);
  decoder_.emplace(encoding_);
  raw_.clear();
  decodedSize_ = 0;
  taken_ = 0;
  sourceDone_ = false;
  afterCr_ = lfOwed_ = false;
}

bool SourceText::Survey(bool stopAtHigh, bool& high, int64_t& loneLfs, bool& endsWithLf,
                        int64_t& continuations) {
  Rewind();
  platform::TextCounts counts;
  char last = 0;
  for (;;) {
    raw_.resize(kPiece);
    raw_.resize(source_.Read(raw_.data(), kPiece));
    if (raw_.empty()) break;
    platform::CountText(raw_, counts);
    last = raw_.back();
    if (counts.high && stopAtHigh) break;
  }
  high = counts.high;
  loneLfs = counts.loneLfs;
  continuations = counts.continuations;
  endsWithLf = last == '\n';
  return !failedReading();
}

bool SourceText::DecodedLength(int64_t& length, bool& endsWithLf) {
  Rewind();
  length = 0;
  endsWithLf = false;
  while (DecodeMore() && decoder_->fault() == TextDecoder::Fault::kNone) {
    length += int64_t(decodedSize_);
    endsWithLf = raw_.back() == '\n';
  }
  fault_ = decoder_->fault();
  faultPlace_ = decoder_->position();
  return fault_ == TextDecoder::Fault::kNone;
}

bool SourceText::Examine(EncodingChoice choice, bool checkFirst) {
  char signature[4] = {};
  source_.Seek(0);
  document_ = source_.Read(signature, 4) == 4 && std::string_view(signature, 4) == kDocumentSignature;
  if (document_) {
    length_ = source_.Length();
    return source_.Seek(0);
  }
  fault_ = TextDecoder::Fault::kNone;
  bool high = false, endsWithLf = false;
  int64_t loneLfs = 0, continuations = 0;
  const bool decodes = choice != EncodingChoice::kCp437;
  if (!Survey(decodes && checkFirst, high, loneLfs, endsWithLf, continuations)) return false;
  encoding_ = TextEncoding::kUtf8;
  way_ = Way::kDecode;
  if (high && decodes && !checkFirst) {
    length_ = source_.Length() - continuations + loneLfs;
  } else if (high && decodes && !DecodedLength(length_, endsWithLf)) {
    if (fault_ != TextDecoder::Fault::kNotUtf8 || choice != EncodingChoice::kAuto) return false;
    fault_ = TextDecoder::Fault::kNone;  // not UTF-8, so code page 437
    if (!Survey(false, high, loneLfs, endsWithLf, continuations)) return false;
    high = false;
  }
  if (!high || choice == EncodingChoice::kCp437) {
    encoding_ = TextEncoding::kCp437;
    way_ = loneLfs > 0 ? Way::kAddCr : Way::kAsIs;
    length_ = source_.Length() + loneLfs;
  }
  if (endsWithLf) length_ -= 2;  // the final line end, CR LF by now
  Rewind();
  return !failedReading();
}

bool SourceText::DecodeMore() {
  if (sourceDone_ || decoder_->fault() != TextDecoder::Fault::kNone) return false;
  raw_.resize(kPiece);
  raw_.resize(source_.Read(raw_.data(), kPiece));
  if (raw_.empty()) {
    sourceDone_ = true;
    decodedSize_ = 0;
    if (!decoder_->Finish()) {
      fault_ = decoder_->fault();
      faultPlace_ = decoder_->position();
    }
    return false;
  }
  if (!decoded_) decoded_.reset(new char[TextDecoder::MaxOutput(kPiece)]);
  if (!decoder_->Decode(raw_, decoded_.get(), decodedSize_)) {
    fault_ = decoder_->fault();
    faultPlace_ = decoder_->position();
  }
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
      raw_.resize(kPiece);
      raw_.resize(source_.Read(raw_.data(), kPiece));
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
  size_t done = 0;
  while (done < count) {
    if (taken_ == decodedSize_) {
      taken_ = 0;
      if (!DecodeMore()) break;
      continue;
    }
    size_t n = std::min(count - done, decodedSize_ - taken_);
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
