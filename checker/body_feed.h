#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "checker/checker.h"

namespace checker {

// The bytes of a macro file, from its first on and in any pieces, into a
// checker: the header passed over by its body pointer, the body's words
// (little-endian) fed as they stand, or without the 0x0000 words, which are
// nothing, so that places count the words a listing of the macro holds.
class BodyFeed {
 public:
  enum Zeros { kKeepZeros, kDropZeros };
  explicit BodyFeed(Checker& checker, Zeros zeros = kKeepZeros)
      : checker_(checker), dropZeros_(zeros == kDropZeros) {}
  void Bytes(const uint8_t* bytes, size_t count);

 private:
  Checker& checker_;
  bool dropZeros_;
  uint64_t offset_ = 0;   // of the next byte in the file
  uint8_t head_[8] = {};  // the first bytes, for the body pointer
  uint64_t bodyStart_ = UINT64_MAX;
  int carried_ = -1;  // the low byte of a word cut by a piece's end
  std::vector<macro::Word> words_;
};

}  // namespace checker
