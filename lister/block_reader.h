#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "lister/text_output.h"

namespace lister {

constexpr size_t kMacroBlockSize = 4096;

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
  bool headerDone = false;
  bool lastBlock = false;
  int carriedByte = kNoByte;

  static constexpr int kNoByte = -1;
  // A length not known before the end: the file is read until a read
  // comes back short.
  static constexpr int64_t kUntilEnd = INT64_MAX;
};

// The macro test on a first block: signature and file type.
bool IsMacro(std::string_view firstBlock);

// Takes the first block of a file just opened: its length into bytesLeft,
// min(4096, length) bytes into block. With kUntilEnd, a first block that
// comes back short is the whole file, and its length is known.
void ReadFirstBlock(MacroReadState& state, MacroInput& input, int64_t length, std::string& block);

// The "{DESCRIPTION}" line of a first block, or "" when it has none.
std::string DescriptionLine(std::string_view firstBlock, OutputMode mode,
                            Spelling spelling = Spelling::kDos);

// Replaces block with the next block of words of the macro, ending in the
// terminator word, and sets lastBlock. The first call for a file starts the
// text output; the call that takes the last byte closes the input.
void ReadMacroBlock(MacroReadState& state, MacroInput& input, TextOutput& out, std::string& block);

}  // namespace lister
