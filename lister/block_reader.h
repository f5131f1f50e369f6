#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "lister/text_output.h"

namespace lister {

constexpr size_t kMacroBlockSize = 4096;
// The file is read in pieces of this many bytes; the blocks after the first
// are views of them.
constexpr size_t kMacroPieceSize = 64 * 1024;

// Where the bytes of a macro come from, strictly forwards.
class MacroInput {
 public:
  virtual ~MacroInput() = default;
  // Fills count bytes (zeros past the end, the failure recorded); the bytes
  // the file had for it.
  virtual size_t Read(uint8_t* bytes, size_t count) = 0;
  virtual void Close() = 0;
};

// A macro held in memory.
class BytesInput : public MacroInput {
 public:
  explicit BytesInput(std::string_view bytes) : rest_(bytes) {}
  size_t Read(uint8_t* bytes, size_t count) override;
  void Close() override { rest_ = {}; }

 private:
  std::string_view rest_;
};

// The reading of the current macro file; one per run.
struct MacroReadState {
  int64_t bytesLeft = 0;  // not yet taken into a block
  int64_t unread = 0;     // not yet read into the piece
  bool headerDone = false;
  bool lastBlock = false;
  int carriedByte = kNoByte;
  // The piece read last, piece()[next, end) not yet taken into a block,
  // behind a byte of room for a byte carried over from the piece before.
  std::unique_ptr<uint8_t[]> room;
  size_t next = 0, end = 0;

  // Obtains the piece buffer; false when memory is short.
  bool ObtainBuffer();
  uint8_t* piece() { return room.get() + 1; }

  static constexpr int kNoByte = -1;
  // A length not known before the end: the file is read until a read
  // comes back short.
  static constexpr int64_t kUntilEnd = INT64_MAX;
};

// The macro test on a first block: signature and file type.
bool IsMacro(std::string_view firstBlock);

// Takes the first block of a file just opened: its length into bytesLeft,
// its first piece into the state's buffer and min(4096, length) bytes of it
// into block. With kUntilEnd, a first piece that comes back short is the
// whole file, and its length is known. The buffer must have been obtained.
void ReadFirstBlock(MacroReadState& state, MacroInput& input, int64_t length, std::string& block);

// The "{DESCRIPTION}" line of a first block, or "" when it has none.
std::string DescriptionLine(std::string_view firstBlock, OutputMode mode,
                            Spelling spelling = Spelling::kDos);

// The next block of words of the macro, an even number of bytes, and sets
// lastBlock. The first call for a file takes the body's part of the first
// block (block, which it changes) and starts the text output; later blocks
// are views of the piece, good until the next call. The call that takes the
// last byte closes the input.
std::string_view ReadMacroBlock(MacroReadState& state, MacroInput& input, TextOutput& out,
                                std::string& block);

}  // namespace lister
