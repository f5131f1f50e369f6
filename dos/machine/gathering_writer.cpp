/*
 * Collects pieces in one buffer and hands them to the slot in larger writes, with held_ marking
 * both the end of the held bytes and the start of the next room.
 */
#include "dos/machine/gathering_writer.h"

#include <cstring>
#include <new>

namespace platform {

bool GatheringWriter::ObtainBuffer() {
  if (!buffer_) buffer_.reset(new (std::nothrow) uint8_t[kSize + kRoomSpare]);
  return buffer_ != nullptr;
}

bool GatheringWriter::WriteNow(const uint8_t* bytes, size_t count) {
  return files_.Write(slot_, bytes, count) == count;
}

bool GatheringWriter::RoomFits(size_t count) const {
  return held_ + count <= kSize + kRoomSpare;
}

uint8_t* GatheringWriter::Room(size_t count) {
  if (!buffer_ || !RoomFits(count)) return nullptr;
  roomSize_ = count;
  return buffer_.get() + held_;
}

bool GatheringWriter::Write(const uint8_t* bytes, size_t count) {
  if (buffer_ && bytes == buffer_.get() + held_ && RoomFits(count)) {  // made in place
    held_ += count;
    // Two rooms of 32800 bytes end at 65600, the limit with the spare; that is past kSize, so both
    // go out together.
    return (held_ < kSize && RoomFits(roomSize_)) || Flush();
  }
  bool ok = true;
  // Held bytes go first, or a large piece written directly would overtake them.
  if (held_ + count > kSize) ok = Flush();
  if (count >= kSize || !buffer_) return WriteNow(bytes, count) && ok;
  std::memcpy(buffer_.get() + held_, bytes, count);
  held_ += count;
  return ok;
}

bool GatheringWriter::Flush() {
  if (held_ == 0) return true;
  const bool ok = WriteNow(buffer_.get(), held_);
  // Cleared even after a failure, so no byte is sent twice.
  held_ = 0;
  return ok;
}

}  // namespace platform
