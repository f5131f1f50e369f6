#pragma once
#include <cstddef>
#include <cstdint>

#include "dos/machine/files.h"
#include "lister/block_reader.h"
#include "lister/text_output.h"

namespace lister {

// The lister core's input and output as DOS file slots of the machine.

// The macro file open as a slot of the program's files.
class FileInput : public MacroInput {
 public:
  FileInput(platform::Files& files, int slot) : files_(files), slot_(slot) {}
  size_t Read(uint8_t* bytes, size_t count) override {
    files_.Read(slot_, bytes, count);
    return count;
  }
  void Close() override { files_.Close(slot_); }

 private:
  platform::Files& files_;
  int slot_;
};

// The destination file, a piece a write; a short write records 61 in the
// error state.
class FileSink : public TextSink {
 public:
  FileSink(platform::Files& files, int slot) : files_(files), slot_(slot) {}
  void Write(const uint8_t* bytes, size_t count) override { files_.Write(slot_, bytes, count); }

 private:
  platform::Files& files_;
  int slot_;
};

}  // namespace lister
