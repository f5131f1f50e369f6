#include "common/pair_loop.h"

#include "common/file_selection.h"

namespace common {

void ConvertEveryPair(FrontEnd& fe, std::string& text, const std::function<bool()>& convert) {
  SelectionStatus status = SelectionStatus::kSingle;
  for (;;) {
    SelectNextFile(fe, text, status);
    if (status == SelectionStatus::kFinished) return;
    if (convert() && status != SelectionStatus::kBatch) return;
  }
}

}  // namespace common
