#pragma once
#include <string>

#include "unixcli/cli.h"
#include "unixcli/host_files.h"

namespace unixcli {

// Where a conversion writes.
struct OutputTarget {
  enum Kind { kFile, kStream, kNowhere } kind = kFile;
  std::string path;  // of a file
};

// An -o value: "-" is standard output.
OutputTarget TargetOfName(const std::string& name);

// Opens the output for the target; false with output.failure() set.
bool OpenTarget(platform::HostOutput& output, const OutputTarget& target, const Streams& streams,
                const std::optional<platform::FileIdentity>& source);

}  // namespace unixcli
