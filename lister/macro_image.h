#pragma once
// Macro files built in memory, as KL lays them out: for tests, fuzzing and
// benchmarks.
#include <string>
#include <string_view>
#include <vector>

#include "macro/header.h"
#include "macro/words.h"

namespace lister {

// Words as little-endian bytes.
inline std::string WordBytes(const std::vector<macro::Word>& words) {
  std::string bytes;
  bytes.reserve(words.size() * 2);
  for (macro::Word w : words) {
    bytes += char(macro::LowByte(w));
    bytes += char(macro::HighByte(w));
  }
  return bytes;
}

// Header, description (empty for none), the body words and the end word.
inline std::string MacroImage(const std::string& description, const std::vector<macro::Word>& body) {
  std::vector<macro::Word> header(48, 0);
  macro::BuildHeader(header.data());
  int first = macro::kFirstBodyWord;
  if (!description.empty()) first = macro::PlaceDescription(header.data(), description);
  header.resize(size_t(first));
  std::vector<macro::Word> words = header;
  words.insert(words.end(), body.begin(), body.end());
  words.push_back(macro::kEndOfBody);
  return WordBytes(words);
}

}  // namespace lister
