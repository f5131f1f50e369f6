#pragma once
#include "compiler/conversion.h"
#include "dos/front_end.h"
#include "dos/keyloom_report.h"

namespace compiler {

// KL's run loop: every pair from the file selection compiled into its macro
// file, its unknown codes into report; returns when the selection has
// nothing left or a single pair is done.
void RunCompiler(dos::FrontEnd& fe, CompilerState& state, ReportState& report);

}  // namespace compiler
