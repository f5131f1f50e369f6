/*
 * Builds the notice as one text, then wraps it greedily at blanks. Sizes travel through the
 * wrapping as single words and get their blanks back at the end.
 */
#include "dos/terminal/size_notice.h"

#include <algorithm>
#include <sstream>

#include "dos/terminal/screen.h"

namespace platform {

namespace {

// A size as one word: its blanks are kept from breaking.
constexpr char kTiedBlank = '_';

std::string Size(int width, int height) {
  return std::to_string(width) + kTiedBlank + 'x' + kTiedBlank + std::to_string(height);
}

}  // namespace

std::vector<std::string> SizeNoticeLines(int width, int height) {
  std::ostringstream text;
  text << "This program needs a terminal of " << Size(Screen::kColumns, Screen::kRows)
       << " characters or more; this one has " << Size(width, height) << ". Please enlarge it.";
  // At least 1, since the cutting loop below advances by this width and would never end at 0.
  const size_t lineWidth = size_t(std::max(width, 1));
  std::vector<std::string> lines;
  std::istringstream words(text.str());
  for (std::string word; words >> word;) {
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= lineWidth) {
      lines.back() += " " + word;
      continue;
    }
    // At width 4 "enlarge" becomes "enla" and "rge"; a following word may still join the last
    // piece.
    for (size_t at = 0; at < word.size(); at += lineWidth)
      lines.push_back(word.substr(at, lineWidth));
  }
  for (std::string& line : lines) std::replace(line.begin(), line.end(), kTiedBlank, ' ');
  return lines;
}

}  // namespace platform
