/*
 * Connects the conversion to the machine's open files and its unknown-code report. Macro bytes
 * pass through a gathering writer, so a write error may first appear in FinishMacro, which must
 * therefore be called and checked.
 */
#include "compiler/file_io.h"

namespace compiler {

using platform::Files;

int64_t FileIo::SourceLength() { return machine_.files.Length(Files::kSource); }

size_t FileIo::ReadSource(char* buffer, size_t count) {
  ErrorKept kept(machine_.error);
  return machine_.files.Read(Files::kSource, buffer, count);
}

void FileIo::SeekSource(int64_t offset) {
  ErrorKept kept(machine_.error);
  machine_.files.Seek(Files::kSource, offset);
}

void FileIo::CloseSource() {
  ErrorKept kept(machine_.error);
  machine_.files.Close(Files::kSource);
}

bool FileIo::WriteMacro(const uint8_t* bytes, size_t count) {
  // Compared with the value afterwards, so an error left from earlier does not count as a failure
  // of this write.
  const uint16_t before = machine_.error.Raw();
  writer_.ObtainBuffer();  // without it the blocks go out one by one
  return writer_.Write(bytes, count) && machine_.error.Raw() == before;
}

bool FileIo::FinishMacro() {
  const uint16_t before = machine_.error.Raw();
  return writer_.Flush() && machine_.error.Raw() == before;
}

void FileIo::RecordUnknownCode(std::string_view reportText) {
  compiler::RecordUnknownCode(report_, machine_, sourceName_, reportText);
}

}  // namespace compiler
