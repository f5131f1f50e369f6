/*
 * Maps an output name to a target and opens a HostOutput for it; of the three kinds, only a file
 * can fail to open, as the other two return true unconditionally.
 */
#include "unixcli/output_target.h"

namespace unixcli {

OutputTarget TargetOfName(const std::string& name) {
  if (name == "-") return {OutputTarget::kStream, {}};
  return {OutputTarget::kFile, name};
}

bool OpenTarget(platform::HostOutput& output, const OutputTarget& target, const Streams& streams,
                const std::optional<platform::FileIdentity>& source) {
  switch (target.kind) {
    case OutputTarget::kFile: return output.OpenFile(target.path, source);
    case OutputTarget::kStream: output.OpenStream(streams.output); return true;
    case OutputTarget::kNowhere: output.OpenNowhere(); return true;
  }
  return false;
}

}  // namespace unixcli
