/*
 * Converts selected pairs in turn, keeping status across rounds so that a failed single pair leads
 * to another selection.
 */
#include "dos/pair_loop.h"

#include "dos/file_selection.h"

namespace dos {

void ConvertEveryPair(FrontEnd& fe, std::string& text, const std::function<bool()>& convert) {
  SelectionStatus status = SelectionStatus::kSingle;
  for (;;) {
    SelectNextFile(fe, text, status);
    if (status == SelectionStatus::kFinished) return;
    if (convert() && status != SelectionStatus::kBatch) return;
  }
}

}  // namespace dos
