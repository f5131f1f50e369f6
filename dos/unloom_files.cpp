/*
 * Reads the macro file ahead in pieces of up to kReadAhead bytes and hands it out in whatever
 * sizes are asked for. ObtainBuffer and Start must come before the first Read, which counts on
 * both the buffer and the length.
 */
#include "dos/unloom_files.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace lister {

bool FileInput::ObtainBuffer() {
  if (!ahead_) ahead_.reset(new (std::nothrow) uint8_t[kReadAhead]);
  return ahead_ != nullptr;
}

void FileInput::Start(int64_t length) {
  next_ = end_ = 0;
  unfetched_ = length;
}

size_t FileInput::Read(uint8_t* bytes, size_t count) {
  const size_t asked = count;
  while (count > 0) {
    if (next_ == end_) {
      if (unfetched_ <= 0) {
        files_.Read(slot_, bytes, count);  // past the length: records the short read
        return asked;
      }
      end_ = size_t(std::min<int64_t>(unfetched_, int64_t(kReadAhead)));
      next_ = 0;
      unfetched_ -= int64_t(end_);
      files_.Read(slot_, ahead_.get(), end_);
    }
    // With 4 bytes left and 10 asked for, this round copies 4, and the next one refills and copies
    // 6.
    const size_t n = std::min(count, end_ - next_);
    std::memcpy(bytes, ahead_.get() + next_, n);
    next_ += n;
    bytes += n;
    count -= n;
  }
  return asked;
}

void FileInput::Close() {
  next_ = end_ = 0;
  unfetched_ = 0;
  files_.Close(slot_);
}

}  // namespace lister
