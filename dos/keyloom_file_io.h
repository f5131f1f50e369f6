#pragma once
#include <cstdint>
#include <string>

#include "compiler/conversion_io.h"
#include "dos/keyloom_report.h"
#include "dos/machine/gathering_writer.h"
#include "dos/machine/machine.h"

namespace compiler {

// The pair the file selection opened: the source as file 1, the macro file
// as file 2; unknown codes go to the report under the current source name.
// A short source read is no error (the source ends there); a device failure
// while reading delivers nothing, stays recorded and fails FinishMacro. A
// macro write fails when it stores fewer bytes than asked or records an
// error. Blocks are gathered into larger writes, so a failure shows at the
// block that fills the gathering, at the latest at FinishMacro.
class FileIo : public ConversionIo {
 public:
  FileIo(platform::Machine& machine, ReportState& report, const std::string& sourceName)
      : machine_(machine),
        report_(report),
        sourceName_(sourceName),
        writer_(machine.files, platform::Files::kDestination) {}

  int64_t SourceLength() override;
  size_t ReadSource(char* buffer, size_t count) override;
  void SeekSource(int64_t offset) override;
  void CloseSource() override;
  bool WriteMacro(const uint8_t* bytes, size_t count) override;
  uint8_t* MacroRoom(size_t count) override;
  bool FinishMacro() override;
  void RecordUnknownCode(std::string_view reportText, int64_t sourceOffset) override;

 private:
  bool sourceFailed_ = false;

  platform::Machine& machine_;
  ReportState& report_;
  const std::string& sourceName_;
  platform::GatheringWriter writer_;  // its buffer obtained at the first write
};

}  // namespace compiler
