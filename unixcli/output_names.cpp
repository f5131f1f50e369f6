/*
 * Builds an output path by string work on the source's path alone; the file system is not
 * consulted.
 */
#include "unixcli/output_names.h"

#include <algorithm>

namespace unixcli {
namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

std::string OutputPathFor(const std::string& source, std::string_view extension,
                          const std::optional<std::string>& folder) {
  const size_t slash = source.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string name = source.substr(nameStart);
  const size_t dot = name.rfind('.');
  // Judged before the old extension is cut: REPORT.TXT gives REPORT.WPM, but REPORT.txt gives
  // REPORT.wpm.
  const bool upper = std::none_of(name.begin(), name.end(), IsLower) &&
                     std::any_of(name.begin(), name.end(), IsUpper);
  // A dot in front is part of the name: .profile becomes .profile.wpm.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  std::string ext(extension);
  if (upper) std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) {
    return IsLower(c) ? char(c - 'a' + 'A') : c;
  });
  name += ext;
  if (!folder) return source.substr(0, nameStart) + name;
  std::string path = *folder;
  // An empty folder gives the bare name, not a path under the root.
  if (!path.empty() && path.back() != '/') path += '/';
  return path + name;
}

}  // namespace unixcli
