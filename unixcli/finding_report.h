#pragma once
#include <string>

#include "checker/checker.h"
#include "unixcli/diagnostics.h"
#include "unixcli/source_text.h"

namespace unixcli {

// The checker's findings as warnings, each with its note, at the lines and
// columns of the source that io reads (which compiles to the macro
// checked), its lines counted from lineOffset + 1. The io is rewound for
// the one reading that finds them.
void ReportFindings(Diagnostics& diagnostics, const std::string& name,
                    const checker::Checker& checker, SourceText& io, int64_t lineOffset = 0);

}  // namespace unixcli
