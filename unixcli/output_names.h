#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace unixcli {

// The output of a conversion of source: its file name with the extension
// replaced by extension (".wpm"), upper-cased when the file name has letters
// and all of them are upper case; beside the source, or in folder when one
// is given.
std::string OutputPathFor(const std::string& source, std::string_view extension,
                          const std::optional<std::string>& folder);

}  // namespace unixcli
