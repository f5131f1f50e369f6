#pragma once
#include <string>

namespace compiler {

// On the first chunk of a source: finds "{DESCRIPTION}", turns its line into
// a comment in place and gives the description (0 to 39 characters, as they
// stand in the source). A line end right behind the closing "~" becomes part
// of the comment too.
// span, when given, tells where the description stands in text and its
// whole length, however long.
struct DescriptionSpan {
  size_t start = 0, length = 0;
};
std::string TakeDescription(std::string& text, bool document, DescriptionSpan* span = nullptr);

}  // namespace compiler
