#include "compiler/description.h"

#include <algorithm>
#include <string_view>

#include "compiler/scanner.h"
#include "macro/header.h"

namespace compiler {
namespace {

constexpr std::string_view kKeyword = "{DESCRIPTION}";

// 0-based index of the first "{DESCRIPTION}", letters compared without case:
// only a "{" can start it, and those are found fast.
size_t FindKeyword(const std::string& text) {
  const auto same = [](char k, char c) { return char(FoldLetter(uint8_t(c))) == k; };
  for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    if (text.size() - at < kKeyword.size()) break;
    if (std::equal(kKeyword.begin() + 1, kKeyword.end(), text.begin() + ptrdiff_t(at + 1), same))
      return at;
  }
  return std::string::npos;
}

}  // namespace

std::string TakeDescription(std::string& text, bool document, DescriptionSpan* span) {
  const size_t at = FindKeyword(text);
  if (at == std::string::npos) return {};
  if (at > 0 && text[at - 1] == '{') return {};
  // 0-based: s the first character behind the keyword, t the "~", f the LF.
  const size_t s = at + kKeyword.size();
  size_t t = text.find('~', s);
  const size_t f = text.find('\n', s);
  bool endsWithTilde = t != std::string::npos;
  if (f != std::string::npos && (t == std::string::npos || f < t)) {
    endsWithTilde = false;
    if (document) {
      text[f] = '~';
      t = f;
    } else {
      text[f - 1] = ' ';
      text[f] = '~';
      t = f - 1;
    }
  }
  text.replace(at + 1, kKeyword.size() - 1, ":}          ");
  std::string description;
  if (t != std::string::npos && t > s) {
    description = text.substr(s, std::min(t - s, size_t(macro::kMaxDescription)));
    if (span) *span = {s, t - s};
  }
  // The line end behind the "~" belongs to the description line.
  if (endsWithTilde) {
    std::string_view lineEnd = document ? "\n" : "\r\n";
    if (text.compare(t + 1, lineEnd.size(), lineEnd) == 0) {
      std::fill_n(text.begin() + ptrdiff_t(t), lineEnd.size(), ' ');
      text[t + lineEnd.size()] = '~';
    }
  }
  return description;
}

}  // namespace compiler
