/*
 * Carries a conversion's reads and writes to the machine's open source and macro files. Reading
 * puts the earlier error value back after an ordinary error, while writing compares the value
 * before and after, so an old error does not fail a write.
 */
#include "dos/keyloom_file_io.h"

namespace compiler {

using platform::Files;

int64_t FileIo::SourceLength() { return machine_.files.Length(Files::kSource); }

size_t FileIo::ReadSource(char* buffer, size_t count) {
  const uint16_t before = machine_.error.Raw();
  size_t got = machine_.files.Read(Files::kSource, buffer, count);
  // Only a critical error that this read itself raised counts as a device failure.
  if (machine_.error.Raw() == platform::ErrorState::kCritical &&
      before != platform::ErrorState::kCritical) {
    sourceFailed_ = true;  // the bytes "read" are zeros, not the source's
    return 0;
  }
  // Any other outcome, such as a short read, leaves no trace in the error state.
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

bool FileIo::WriteMacro(const uint8_t* bytes, size_t count) {
  const uint16_t before = machine_.error.Raw();
  writer_.ObtainBuffer();  // without it the blocks go out one by one
  return writer_.Write(bytes, count) && machine_.error.Raw() == before;
}

uint8_t* FileIo::MacroRoom(size_t count) {
  writer_.ObtainBuffer();
  return writer_.Room(count);
}

bool FileIo::FinishMacro() {
  const uint16_t before = machine_.error.Raw();
  // The flush comes first, since the comparison has to see what the last write recorded.
  return writer_.Flush() && machine_.error.Raw() == before && !sourceFailed_;
}

void FileIo::RecordUnknownCode(std::string_view reportText, int64_t) {
  compiler::RecordUnknownCode(report_, machine_, sourceName_, reportText);
}

}  // namespace compiler
