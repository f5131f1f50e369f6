#include "compiler/file_io.h"

namespace compiler {

using platform::Files;

int64_t FileIo::SourceLength() { return machine_.files.Length(Files::kSource); }

size_t FileIo::ReadSource(char* buffer, size_t count) {
  const uint16_t before = machine_.error.Raw();
  size_t got = machine_.files.Read(Files::kSource, buffer, count);
  if (machine_.error.Raw() == platform::ErrorState::kCritical &&
      before != platform::ErrorState::kCritical) {
    sourceFailed_ = true;  // the bytes "read" are zeros, not the source's
    return 0;
  }
  machine_.error.Override(before);
  return got;
}

void FileIo::SeekSource(int64_t offset) {
  platform::ErrorKept kept(machine_.error);
  machine_.files.Seek(Files::kSource, offset);
}

void FileIo::CloseSource() {
  platform::ErrorKept kept(machine_.error);
  machine_.files.Close(Files::kSource);
}

bool FileIo::WriteNow(const uint8_t* bytes, size_t count) {
  const uint16_t before = machine_.error.Raw();
  size_t written = machine_.files.Write(Files::kDestination, bytes, count);
  return written == count && machine_.error.Raw() == before;
}

bool FileIo::WriteMacro(const uint8_t* bytes, size_t count) {
  if (gathered_.size() + count > kGather && !Flush()) return false;
  if (count >= kGather) return WriteNow(bytes, count);
  gathered_.insert(gathered_.end(), bytes, bytes + count);
  return true;
}

bool FileIo::Flush() {
  bool ok = gathered_.empty() || WriteNow(gathered_.data(), gathered_.size());
  gathered_.clear();
  return ok;
}

bool FileIo::FinishMacro() { return Flush() && !sourceFailed_; }

void FileIo::RecordUnknownCode(std::string_view reportText) {
  compiler::RecordUnknownCode(report_, machine_, sourceName_, reportText);
}

}  // namespace compiler
