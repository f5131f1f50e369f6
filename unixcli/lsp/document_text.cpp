#include "unixcli/lsp/document_text.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "text/text_encoding.h"

namespace unixcli::lsp {
namespace {

using platform::TextDecoder;

constexpr size_t kPiece = 64 * 1024;
constexpr char kStandIn = '?';

bool IsLeadByte(char c) { return (uint8_t(c) & 0xC0) != 0x80; }

// The byte offset of the decoder's position, counted from from: its line by
// LFs, its column by characters.
size_t OffsetOfPosition(std::string_view text, size_t from, platform::TextPosition place) {
  size_t at = from;
  for (int64_t line = 1; line < place.line; ++line) {
    const void* lf = std::memchr(text.data() + at, '\n', text.size() - at);
    if (lf == nullptr) return text.size();
    at = size_t(static_cast<const char*>(lf) - text.data()) + 1;
  }
  // Continuation bytes pass uncounted, so the result is a character's first byte: in
  // "x\xE2\x98\x83y" column 2 stops at offset 1.
  for (int64_t column = 1; at < text.size(); ++at)
    if (IsLeadByte(text[at]) && column++ == place.column) break;
  return at;
}

// The bytes of the UTF-8 character at at, and its UTF-16 units.
void MeasureCharacter(std::string_view text, size_t at, size_t& length, size_t& width) {
  const uint8_t lead = uint8_t(text[at]);
  length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // A character cut off by the text's end keeps only the bytes that are there, and then counts as
  // one unit even if its lead byte announced four.
  length = std::min(length, text.size() - at);
  width = length == 4 ? 2 : 1;
}

}  // namespace

DocumentText::DocumentText(std::string_view utf8) {
  std::unique_ptr<char[]> out(new char[TextDecoder::MaxOutput(std::min(kPiece, utf8.size()))]);
  bytes_.reserve(utf8.size() + size_t(std::count(utf8.begin(), utf8.end(), '\n')));
  size_t start = 0;  // where the current decoder began
  size_t at = 0;
  TextDecoder decoder(platform::TextEncoding::kUtf8);
  while (at < utf8.size()) {
    const std::string_view piece = utf8.substr(at, kPiece);
    size_t written = 0;
    const bool decoded = decoder.Decode(piece, out.get(), written);
    // What came out ahead of a fault is kept, so this stands before the check of decoded.
    bytes_.append(out.get(), written);
    if (decoded) {
      at += piece.size();
      continue;
    }
    // A character that code page 437 lacks: its stand-in, then a fresh start behind it.
    const size_t fault = OffsetOfPosition(utf8, start, decoder.position());
    // These serve a fault placed at the text's end, where there is no byte to measure; the length
    // of 1 then ends the loop.
    size_t length = 1, width = 1;
    if (fault < utf8.size()) MeasureCharacter(utf8, fault, length, width);
    faults_.push_back({bytes_.size(), width});
    bytes_.append(width, kStandIn);
    // One decoder runs over several pieces and counts from its own beginning, so faults are placed
    // from start, not from at. Both must move together with the new decoder.
    at = start = fault + length;
    decoder = TextDecoder(platform::TextEncoding::kUtf8);
  }
  compiledLength_ = bytes_.size();
  if (bytes_.ends_with("\r\n")) compiledLength_ -= 2;

  lineStarts_.push_back(0);
  for (size_t i = 0; i < bytes_.size(); ++i) {
    const char c = bytes_[i];
    // A CR before an LF leaves the line start to the LF, so CR LF ends one line, not two.
    if (c == '\n' || (c == '\r' && (i + 1 == bytes_.size() || bytes_[i + 1] != '\n')))
      lineStarts_.push_back(uint32_t(i + 1));
  }
}

Position DocumentText::PositionOf(size_t offset) const {
  offset = std::min(offset, bytes_.size());
  // The first start beyond the offset belongs to the next line. With starts 0, 8, 14 and 16,
  // offset 11 finds 14, so the line is 1 and the character 11 - 8 = 3. The start at 0 keeps the
  // subtraction from going below zero.
  const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
  const size_t line = size_t(next - lineStarts_.begin()) - 1;
  return {int64_t(line), int64_t(offset - lineStarts_[line])};
}

std::string_view DocumentText::Line(size_t line) const {
  if (line >= lineStarts_.size()) return {};
  const size_t start = lineStarts_[line];
  size_t end = line + 1 < lineStarts_.size() ? lineStarts_[line + 1] : bytes_.size();
  // LF goes first, then CR, so CR LF loses both. The checks against start keep an empty last line
  // from looking into the line before it.
  if (end > start && bytes_[end - 1] == '\n') --end;
  if (end > start && bytes_[end - 1] == '\r') --end;
  return std::string_view(bytes_).substr(start, end - start);
}

size_t DocumentText::OffsetOf(Position position) const {
  if (position.line < 0) return 0;
  if (size_t(position.line) >= lineStarts_.size()) return bytes_.size();
  const size_t line = size_t(position.line);
  const size_t character = size_t(std::max<int64_t>(position.character, 0));
  return lineStarts_[line] + std::min(character, Line(line).size());
}

}  // namespace unixcli::lsp
