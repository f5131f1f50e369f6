#pragma once
#include "common/front_end.h"
#include "compiler/conversion.h"

namespace compiler {

// KL's run loop: every pair from the file selection compiled into its macro
// file; returns when the selection has nothing left or a single pair is done.
void RunCompiler(common::FrontEnd& fe, CompilerState& state);

}  // namespace compiler
