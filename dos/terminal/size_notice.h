#pragma once
#include <string>
#include <vector>

namespace platform {

// The notice a terminal smaller than the 80 x 25 screen shows instead of it,
// naming its own size, in lines of at most width characters broken at
// blanks (a word longer than a line is cut across lines).
std::vector<std::string> SizeNoticeLines(int width, int height);

}  // namespace platform
