#pragma once
#include <string>

namespace compiler {

// On the first chunk of a source: finds "{DESCRIPTION}", turns its line into
// a comment in place and gives the description (0 to 39 characters, as they
// stand in the source). A line end right behind the closing "~" becomes part
// of the comment too.
std::string TakeDescription(std::string& text, bool document);

}  // namespace compiler
