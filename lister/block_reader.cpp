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

bool LengthUnknown(const MacroReadState& state) {
  return state.unread == MacroReadState::kUntilEnd;
}

// Reads the next piece, no further than the length, the byte carried from
// the piece before kept in front of it.
void ReadPiece(MacroReadState& state, MacroInput& input) {
  const size_t asked = size_t(std::min<int64_t>(state.unread, int64_t(kMacroPieceSize)));
  if (state.carriedByte != MacroReadState::kNoByte) state.room[0] = uint8_t(state.carriedByte);
  const size_t got = input.Read(state.piece(), asked);
  state.next = 0;
  state.end = asked;
  if (LengthUnknown(state)) {
    if (got < asked) {
      state.end = got;
      state.unread = 0;
    }
  } else {
    state.unread -= int64_t(asked);
  }
}

// Takes up to count bytes of the piece, reading the next one once it is all
// taken; how many it took, 0 at the end of the file.
size_t Take(MacroReadState& state, MacroInput& input, size_t count) {
  if (state.next == state.end && state.unread != 0) ReadPiece(state, input);
  const size_t n = std::min(count, state.end - state.next);
  state.next += n;
  if (state.bytesLeft != MacroReadState::kUntilEnd) state.bytesLeft -= int64_t(n);
  if (state.unread == 0 && state.next == state.end) state.bytesLeft = 0;
  return n;
}

// Drops count bytes of the input, as far as the file has them.
void SkipForwards(MacroReadState& state, MacroInput& input, uint64_t count) {
  if (count >= uint64_t(state.bytesLeft)) {
    state.bytesLeft = 0;
    return;
  }
  while (count > 0 && state.bytesLeft > 0)
    count -= Take(state, input, size_t(std::min<uint64_t>(count, kMacroPieceSize)));
}

std::string_view FirstCall(MacroReadState& state, MacroInput& input, TextOutput& out,
                           std::string& block) {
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
  return block;
}

std::string_view LaterCall(MacroReadState& state, MacroInput& input) {
  const size_t carried = state.carriedByte == MacroReadState::kNoByte ? 0 : 1;
  const size_t taken = Take(state, input, kMacroBlockSize);
  state.carriedByte = MacroReadState::kNoByte;
  return {reinterpret_cast<const char*>(state.piece()) + state.next - taken - carried,
          taken + carried};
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

bool MacroReadState::ObtainBuffer() {
  if (!room) room.reset(new (std::nothrow) uint8_t[1 + kMacroPieceSize]);
  return room != nullptr;
}

void ReadFirstBlock(MacroReadState& state, MacroInput& input, int64_t length, std::string& block) {
  state.unread = length;
  state.carriedByte = MacroReadState::kNoByte;
  ReadPiece(state, input);
  // A stream that ended within the first piece has a length now.
  state.bytesLeft = state.unread == 0 ? int64_t(state.end) : length;
  state.next = std::min(state.end, kMacroBlockSize);
  block.assign(reinterpret_cast<const char*>(state.piece()), state.next);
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

std::string_view ReadMacroBlock(MacroReadState& state, MacroInput& input, TextOutput& out,
                                std::string& block) {
  std::string_view words =
      state.headerDone ? LaterCall(state, input) : FirstCall(state, input, out, block);
  if (words.size() % 2 == 1) {
    if (state.bytesLeft > 0) state.carriedByte = uint8_t(words.back());
    words.remove_suffix(1);
  }
  if (state.bytesLeft == 0) {
    state.lastBlock = true;
    state.headerDone = false;
    input.Close();
  }
  return words;
}

}  // namespace lister
