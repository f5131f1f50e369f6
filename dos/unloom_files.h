#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "dos/machine/files.h"
#include "lister/block_reader.h"
#include "lister/text_output.h"

namespace lister {

// The lister core's input and output as DOS file slots of the machine.

// The macro file open as a slot of the program's files. It reads ahead in
// pieces larger than a block, which saves most of the system calls; never
// past the length it was given, so the end of the file is no short read.
class FileInput : public MacroInput {
 public:
  static constexpr size_t kReadAhead = 64 * 1024;
  FileInput(platform::Files& files, int slot) : files_(files), slot_(slot) {}
  // Obtains the read-ahead buffer; false when memory is short.
  bool ObtainBuffer();
  // A file of length bytes has just been opened.
  void Start(int64_t length);
  size_t Read(uint8_t* bytes, size_t count) override;
  void Close() override;

 private:
  platform::Files& files_;
  int slot_;
  std::unique_ptr<uint8_t[]> ahead_;
  size_t next_ = 0, end_ = 0;  // the unread part of ahead_
  int64_t unfetched_ = 0;      // bytes of the file not yet read ahead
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
