#include "lister/block_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "lister/lossless_spelling.h"
#include "macro/char_maps.h"
#include "macro/header.h"

namespace lister {
namespace {

uint16_t Field16(std::string_view bytes, size_t offset) {
  return macro::Read16(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), offset);
}

uint32_t Field32(std::string_view bytes, size_t offset) {
  return macro::Read32(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), offset);
}

// A description byte as the document carries it: bytes from 0x80 up would
// start function codes, so they become the extended character showing the
// same glyph; 0xFF, which has none, becomes the hard space.
void AppendDocumentByte(std::string& line, uint8_t c) {
  if (c < 0x80) {
    line += char(c);
  } else if (c == 0xFF) {
    line += char(kHardSpace);
  } else {
    macro::Word w = macro::HighCharacterWord(c);
    line += '\xC0';
    line += char(macro::LowByte(w));
    line += char(macro::HighByte(w));
    line += '\xC0';
  }
}

// Reads and drops count bytes of the input, as far as the file has them.
void SkipForwards(MacroReadState& state, MacroInput& input, uint64_t count) {
  if (count >= uint64_t(state.bytesLeft)) {
    state.bytesLeft = 0;
    return;
  }
  uint8_t scratch[kMacroBlockSize];
  while (count > 0) {
    size_t n = size_t(std::min<uint64_t>(count, sizeof scratch));
    const size_t got = input.Read(scratch, n);
    count -= n;
    if (state.bytesLeft == MacroReadState::kUntilEnd && got < n) {
      state.bytesLeft = 0;
      return;
    }
    if (state.bytesLeft != MacroReadState::kUntilEnd) state.bytesLeft -= int64_t(n);
  }
}

void FirstCall(MacroReadState& state, MacroInput& input, TextOutput& out, std::string& block) {
  state.headerDone = true;
  state.lastBlock = false;
  state.carriedByte = MacroReadState::kNoByte;
  // The body pointer is a 32-bit field; a body behind the first block is
  // reached by reading on; one at or past the end of the file gives an
  // empty body.
  const uint64_t bodyStart = Field32(block, macro::kBodyPointerOffset);
  if (state.bytesLeft < int64_t(kMacroBlockSize)) {
    state.bytesLeft = 0;
    state.lastBlock = true;
  } else if (state.bytesLeft != MacroReadState::kUntilEnd) {
    state.bytesLeft -= int64_t(kMacroBlockSize);
  }
  const std::string descriptionLine = DescriptionLine(block, out.mode, out.spelling);
  if (bodyStart < block.size()) {
    block.erase(0, size_t(bodyStart));
  } else {
    SkipForwards(state, input, bodyStart - block.size());
    block.clear();
  }
  BeginTextOutput(out, descriptionLine);
}

void LaterCall(MacroReadState& state, MacroInput& input, std::string& block) {
  size_t chunk = kMacroBlockSize;
  const bool untilEnd = state.bytesLeft == MacroReadState::kUntilEnd;
  if (state.bytesLeft < int64_t(kMacroBlockSize)) {
    chunk = size_t(state.bytesLeft);
    state.lastBlock = true;
  }
  if (!untilEnd) state.bytesLeft -= int64_t(chunk);
  const size_t carried = state.carriedByte == MacroReadState::kNoByte ? 0 : 1;
  block.resize(carried + chunk);
  if (carried) block[0] = char(state.carriedByte);
  state.carriedByte = MacroReadState::kNoByte;
  const size_t got = input.Read(reinterpret_cast<uint8_t*>(block.data()) + carried, chunk);
  if (untilEnd && got < chunk) {
    block.resize(carried + got);
    state.bytesLeft = 0;
  }
}

}  // namespace

size_t BytesInput::Read(uint8_t* bytes, size_t count) {
  size_t n = std::min(count, rest_.size());
  std::memcpy(bytes, rest_.data(), n);
  std::memset(bytes + n, 0, count - n);
  rest_.remove_prefix(n);
  return n;
}

bool IsMacro(std::string_view firstBlock) {
  return firstBlock.size() >= 10 && firstBlock.substr(0, 4) == macro::kSignature &&
         Field16(firstBlock, macro::kFileTypeOffset) == macro::kMacroFileType;
}

void ReadFirstBlock(MacroReadState& state, MacroInput& input, int64_t length, std::string& block) {
  state.bytesLeft = length;
  block.resize(size_t(std::min<int64_t>(length, int64_t(kMacroBlockSize))));
  const size_t got = input.Read(reinterpret_cast<uint8_t*>(block.data()), block.size());
  if (length == MacroReadState::kUntilEnd && got < block.size()) {
    block.resize(got);
    state.bytesLeft = int64_t(got);
  }
}

std::string DescriptionLine(std::string_view first, OutputMode mode, Spelling spelling) {
  const size_t length = Field16(first, macro::kPacketLengthOffset);
  const size_t at = macro::kDescriptionOffset;
  if (length <= 1 || (first.size() > at && first[at] == 0)) return {};
  std::string_view text = first.size() > at ? first.substr(at, length) : std::string_view();
  while (!text.empty() && (text.back() == 0 || text.back() == ' ')) text.remove_suffix(1);
  if (spelling == Spelling::kLossless) {
    text = HeldDescription(text, mode);
    if (text.empty()) return {};
  }
  std::string line = "{DESCRIPTION}";
  if (mode == OutputMode::kAscii) {
    line += text;
    line += "~\r\n";
  } else {
    for (char c : text) AppendDocumentByte(line, uint8_t(c));
    line += "~\n";
  }
  return line;
}

void ReadMacroBlock(MacroReadState& state, MacroInput& input, TextOutput& out, std::string& block) {
  if (!state.headerDone)
    FirstCall(state, input, out, block);
  else
    LaterCall(state, input, block);
  if (block.size() % 2 == 1) {
    if (state.bytesLeft > 0) state.carriedByte = uint8_t(block.back());
    block.pop_back();
  }
  block.append(2, '\0');
  if (state.bytesLeft == 0) {
    state.lastBlock = true;
    state.headerDone = false;
    input.Close();
  }
}

}  // namespace lister
