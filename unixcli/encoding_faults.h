#pragma once
#include <functional>
#include <optional>
#include <string>

#include "text/text_encoding.h"
#include "unixcli/host_files.h"

namespace unixcli {

// A character of a UTF-8 text that cannot be read, and where it stands
// (columns counted in characters, as the decoder counts them).
struct EncodingFault {
  platform::TextPosition place;
  std::string message;  // "not valid UTF-8", "U+20AC '€' is not in code page 437"
};

// Reads the source from its start (behind a byte-order mark) and gives
// every fault in turn, until each returns false.
void ForEachEncodingFault(platform::HostSource& source,
                          const std::function<bool(const EncodingFault&)>& each);

// "U+20AC '€' is not in code page 437"
std::string NotInCodePage(char32_t c);

// Where the source first is not UTF-8, if it is not.
std::optional<platform::TextPosition> FirstNotUtf8(platform::HostSource& source);

}  // namespace unixcli
