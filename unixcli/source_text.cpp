#include "unixcli/source_text.h"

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
  decoded_.clear();
  taken_ = 0;
  sourceDone_ = false;
}

bool SourceText::DecodeMore() {
  if (sourceDone_) return false;
  raw_.resize(kPiece);
  raw_.resize(source_.Read(raw_.data(), kPiece));
  if (raw_.empty()) {
    sourceDone_ = true;
    decoder_->Finish();
    return false;
  }
  decoder_->Decode(raw_, decoded_);
  return true;
}

bool SourceText::Examine(EncodingChoice choice) {
  char signature[4] = {};
  source_.Seek(0);
  document_ = source_.Read(signature, 4) == 4 && std::string_view(signature, 4) == kDocumentSignature;
  if (document_) {
    length_ = source_.Length();
    source_.Seek(0);
    return true;
  }
  encoding_ = choice == EncodingChoice::kCp437 ? TextEncoding::kCp437 : TextEncoding::kUtf8;
  for (;;) {
    Rewind();
    int64_t total = 0;
    std::string last;  // the last two decoded bytes
    while (DecodeMore()) {
      total += int64_t(decoded_.size());
      last = (last + decoded_.substr(decoded_.size() - std::min<size_t>(decoded_.size(), 2)));
      last.erase(0, last.size() - std::min<size_t>(last.size(), 2));
      decoded_.clear();
      if (decoder_->fault() != TextDecoder::Fault::kNone) break;
    }
    fault_ = decoder_->fault();
    if (fault_ == TextDecoder::Fault::kNotUtf8 && choice == EncodingChoice::kAuto) {
      encoding_ = TextEncoding::kCp437;  // not UTF-8, so code page 437
      continue;
    }
    if (fault_ != TextDecoder::Fault::kNone) {
      faultPlace_ = decoder_->position();
      return false;
    }
    length_ = last == "\r\n" ? total - 2 : total;
    Rewind();
    return !failedReading();
  }
}

size_t SourceText::ReadSource(char* buffer, size_t count) {
  if (document_) return source_.Read(buffer, count);
  size_t done = 0;
  while (done < count) {
    if (taken_ == decoded_.size()) {
      decoded_.clear();
      taken_ = 0;
      if (!DecodeMore()) break;
      continue;
    }
    size_t n = std::min(count - done, decoded_.size() - taken_);
    decoded_.copy(buffer + done, n, taken_);
    taken_ += n;
    done += n;
  }
  return done;
}

void SourceText::SeekSource(int64_t offset) {
  if (document_) source_.Seek(offset);
  else if (offset == 0) Rewind();
}

}  // namespace unixcli
