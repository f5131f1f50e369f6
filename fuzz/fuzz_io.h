#pragma once
// A conversion in memory that a fuzz target keeps from input to input: the
// source read where it lies, as a head the target makes (a document prefix)
// followed by the input; the macro built in one buffer, kept with its
// capacity, whose room the compiler fills in place as it fills a file's;
// unknown codes passed over.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "compiler/conversion_io.h"

namespace fuzzing {

class FuzzIo : public compiler::ConversionIo {
 public:
  // A fresh conversion of head and then tail; the last macro is dropped.
  void Start(std::string_view head, std::string_view tail = {}) {
    head_ = head;
    tail_ = tail;
    offset_ = 0;
    written_ = 0;
  }
  // The macro file written since Start.
  std::string_view Macro() const { return {macro_.data(), written_}; }

  int64_t SourceLength() override { return int64_t(head_.size() + tail_.size()); }
  size_t ReadSource(char* buffer, size_t count) override {
    size_t n = offset_ < head_.size() ? Copy(head_.substr(offset_), buffer, count) : 0;
    if (n < count && offset_ + n >= head_.size()) {
      const size_t inTail = offset_ + n - head_.size();
      if (inTail < tail_.size()) n += Copy(tail_.substr(inTail), buffer + n, count - n);
    }
    offset_ += n;
    return n;
  }
  void SeekSource(int64_t offset) override { offset_ = size_t(offset); }
  void CloseSource() override {}
  uint8_t* MacroRoom(size_t count) override {
    if (macro_.size() < written_ + count) macro_.resize(written_ + count);
    return reinterpret_cast<uint8_t*>(macro_.data() + written_);
  }
  bool WriteMacro(const uint8_t* bytes, size_t count) override {
    uint8_t* room = MacroRoom(count);
    if (room != bytes) std::memmove(room, bytes, count);
    written_ += count;
    return true;
  }

 private:
  static size_t Copy(std::string_view from, char* to, size_t count) {
    const size_t n = std::min(count, from.size());
    if (n > 0) std::memcpy(to, from.data(), n);
    return n;
  }

  std::string_view head_, tail_;
  size_t offset_ = 0;
  std::string macro_;
  size_t written_ = 0;
};

}  // namespace fuzzing
