/*
 * Assembles a macro file's bytes by appending them in file order. MacroImage turns its words into
 * bytes and hands them to MacroFile, which puts prefix, index and description before the body and
 * a zero word after it.
 */
#include "tests/support/macro_image.h"

namespace testing_support {

std::string WordBytes(const std::vector<uint16_t>& words) {
  std::string bytes;
  bytes.reserve(words.size() * 2);
  for (uint16_t w : words) {
    bytes += char(w & 0xFF);
    bytes += char(w >> 8);
  }
  return bytes;
}

std::string CharacterWords(std::string_view text) {
  std::string words;
  for (char c : text) words += std::string{c, '\0'};
  return words;
}

std::string MacroFile(std::string_view description, std::string_view body) {
  description = description.substr(0, 39);
  // At least one NUL follows the text and the packet stays even: 5 characters give 6 bytes, 4 also
  // give 6, none gives 2.
  const size_t packet = description.size() + (description.size() % 2 == 1 ? 1 : 2);
  const char bodyOffset = char(56 + packet), packetLength = char(packet);
  // The explicit counts keep the NULs, since a string made from the bare literal would stop at the
  // first.
  std::string bytes = std::string("\xFFWPC", 4) + bodyOffset + std::string("\0\0\0", 3);
  bytes += std::string("\x01\x01\x01\x01\0\0\0\0", 8);       // product, type, version
  bytes += std::string("\xFB\xFF\x04\0\x28\0\0\0\0\0", 10);  // index block header
  // Entry 1: the description packet, its length, at offset 56.
  bytes += std::string("\x01\0", 2) + packetLength + std::string("\0\0\0\x38\0\0\0", 7);
  bytes += std::string(20, '\0');  // entries 2 and 3
  bytes += description;
  bytes += std::string(packet - description.size(), '\0');
  bytes += body;
  return bytes + std::string(2, '\0');
}

std::string MacroImage(std::string_view description, const std::vector<uint16_t>& body) {
  return MacroFile(description, WordBytes(body));
}

}  // namespace testing_support
