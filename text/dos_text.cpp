/*
 * Scans and rewrites DOS text byte by byte, independent of the locale.
 */
#include "text/dos_text.h"

namespace platform {

std::string UpperAscii(std::string text) {
  // A char argument picks the header's constexpr overload, so this does not recurse.
  for (char& c : text) c = UpperAscii(c);
  return text;
}

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

std::string WithoutCarets(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (char c : text)
    if (c != '^') plain += c;
  return plain;
}

}  // namespace platform
