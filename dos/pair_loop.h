#pragma once
#include <functional>
#include <string>

namespace dos {

struct FrontEnd;

// The drivers' loop: pair after pair from SelectNextFile into text, each
// handed to convert, until the selection has nothing left or a single pair
// is done. convert gives false when the pair failed and was reported; the
// selection then decides what comes next.
void ConvertEveryPair(FrontEnd& fe, std::string& text, const std::function<bool()>& convert);

}  // namespace dos
