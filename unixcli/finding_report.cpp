/*
 * Turns the checker's findings into warnings and notes with lines and columns, reading the source
 * once more because the findings carry places, not lines. The places are gathered, sorted and
 * looked up together, and then the findings are reported in the checker's own order.
 */
#include "unixcli/finding_report.h"

#include <algorithm>
#include <map>

#include "compiler/word_places.h"

namespace unixcli {

void ReportFindings(Diagnostics& diagnostics, const std::string& name,
                    const checker::Checker& checker, SourceText& io, int64_t lineOffset) {
  const std::vector<checker::Finding>& findings = checker.findings();
  // Silenced findings need no places: the source is not read again.
  if (findings.empty() || diagnostics.silenced()) return;
  std::vector<int64_t> places;
  for (const checker::Finding& finding : findings) {
    places.push_back(finding.at);
    if (finding.related != checker::kNoPlace) places.push_back(finding.related);
  }
  std::sort(places.begin(), places.end());
  // Places 40, 12, 40 become 12, 40. The results are matched to this list by index, so it must not
  // change after the lookup.
  places.erase(std::unique(places.begin(), places.end()), places.end());
  io.Rewind();
  const std::vector<compiler::WordPlace> found = compiler::FindWordPlaces(io, places);
  std::map<checker::Place, compiler::LinePlace> lineOf;
  for (size_t i = 0; i < found.size(); ++i) lineOf[places[i]] = found[i].line;
  auto at = [&](checker::Place place) {
    auto found = lineOf.find(place);
    // A place without a result gets a default LinePlace, with the offset still added, and the
    // finding is reported all the same.
    compiler::LinePlace line = found == lineOf.end() ? compiler::LinePlace{} : found->second;
    line.line += lineOffset;
    return line;
  };
  for (const checker::Finding& finding : findings) {
    const compiler::LinePlace place = at(finding.at);
    diagnostics.WarnAt(name, place.line, place.column, Utf8OfCp437(finding.message));
    if (finding.related == checker::kNoPlace) continue;
    const compiler::LinePlace related = at(finding.related);
    // Must come straight after its warning, since NoteAt goes by whether the last warning was
    // shown.
    diagnostics.NoteAt(name, related.line, related.column, Utf8OfCp437(finding.relatedMessage));
  }
  if (checker.droppedFindings() > 0)
    diagnostics.Warn(name, std::to_string(checker.droppedFindings()) +
                               " more findings of the macro check not shown");
}

}  // namespace unixcli
