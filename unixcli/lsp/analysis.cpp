/*
 * Compiles a listing in memory and turns what the compiler and the checker report into problems,
 * label mentions and folds at byte offsets of the text. Analyse first queues the text's faults,
 * then compiles once through CheckingIo, with RecordingIo beneath it keeping the unknown codes.
 * The checker names places in the macro, not in the text, so PlaceMap compiles the same source
 * again to find their offsets. ProblemList caps and sorts the problems, and its Finish has to come
 * after the last Add. CompileCode uses the same kind of source for one code, but keeps the macro's
 * bytes and reads its words back.
 */
#include "unixcli/lsp/analysis.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "checker/checker.h"
#include "compiler/conversion.h"
#include "compiler/word_places.h"
#include "macro/header.h"
#include "unixcli/checking_io.h"
#include "unixcli/diagnostics.h"

namespace unixcli::lsp {
namespace {

using Severity = Problem::Severity;

// What of a document the compiler reads, as its source.
class TextIo : public compiler::ConversionIo {
 public:
  explicit TextIo(std::string_view text) : text_(text) {}
  int64_t SourceLength() override { return int64_t(text_.size()); }
  size_t ReadSource(char* buffer, size_t count) override {
    // at_ never passes the size of the text, so the subtraction cannot wrap; at the end n is 0.
    const size_t n = std::min(count, text_.size() - at_);
    std::copy_n(text_.data() + at_, n, buffer);
    at_ += n;
    return n;
  }
  // A negative offset turns into a huge size_t and is clamped to the end of the text like any
  // other that is too large.
  void SeekSource(int64_t offset) override { at_ = std::min(size_t(offset), text_.size()); }
  void CloseSource() override {}
  // Accepts the macro's bytes and drops them; SnippetIo overrides this to keep them.
  bool WriteMacro(const uint8_t*, size_t) override { return true; }
  void RecordUnknownCode(std::string_view, int64_t) override {}

 private:
  // A view, not a copy: the text has to outlive this object.
  std::string_view text_;
  size_t at_ = 0;
};

// The same, its unknown codes kept.
class RecordingIo : public TextIo {
 public:
  using TextIo::TextIo;
  void RecordUnknownCode(std::string_view text, int64_t offset) override {
    // The cap bounds memory on a text full of unknown codes. Those past it are only counted, and
    // Analyse adds that count to the problems dropped.
    if (unknown.size() < kMaxProblems) unknown.push_back({std::string(text), size_t(offset)});
    else ++unknownDropped;
  }

  struct Unknown {
    std::string text;
    size_t offset;
  };
  std::vector<Unknown> unknown;
  size_t unknownDropped = 0;
};

// The macro file as it is written, whole, for a code compiled alone.
class SnippetIo : public RecordingIo {
 public:
  using RecordingIo::RecordingIo;
  bool WriteMacro(const uint8_t* bytes, size_t count) override {
    // Appends, so the macro is whole even when it arrives in several pieces.
    macro.append(reinterpret_cast<const char*>(bytes), count);
    return true;
  }
  std::string macro;
};

// Source offsets of checker places, found in one more compile.
class PlaceMap {
 public:
  PlaceMap(std::string_view text, std::vector<checker::Place> places) : places_(std::move(places)) {
    // OffsetOf pairs places_ and offsets_ by index, so the places are sorted and freed of
    // duplicates before the compile. This relies on FindWordPlaces answering them one by one in
    // that same order.
    std::sort(places_.begin(), places_.end());
    places_.erase(std::unique(places_.begin(), places_.end()), places_.end());
    TextIo io(text);
    for (const compiler::WordPlace& found : compiler::FindWordPlaces(io, places_, false))
      offsets_.push_back(found.offset);
    end_ = text.size();
  }
  // A place behind the body's end is the text's end.
  size_t OffsetOf(checker::Place place) const {
    // The search does not test for equality: a place that was not given to the constructor would
    // get the offset of the next larger one. PlacesOf therefore has to gather whatever is asked
    // for here.
    const size_t i =
        size_t(std::lower_bound(places_.begin(), places_.end(), place) - places_.begin());
    // Fewer offsets than places means the last places were not found. With 5 places and 3 offsets,
    // the fourth and fifth both give end_.
    return i < offsets_.size() ? size_t(offsets_[i]) : end_;
  }

 private:
  std::vector<checker::Place> places_;
  std::vector<int64_t> offsets_;
  size_t end_ = 0;
};

// Gathers each place that AddFindings and AddOutline look up later; a lookup added there needs its
// place added here. Order and duplicates do not matter, as PlaceMap sorts them out.
std::vector<checker::Place> PlacesOf(const checker::Checker& checker) {
  std::vector<checker::Place> places;
  for (const checker::Finding& f : checker.findings()) {
    places.push_back(f.at);
    if (f.related != checker::kNoPlace) places.push_back(f.related);
  }
  const checker::Outline& outline = checker.outline();
  for (const auto* entries : {&outline.definitions, &outline.uses})
    for (const checker::LabelEntry& e : *entries) places.push_back(e.at);
  // A block without a closer gives neither place, because AddOutline makes no fold of it.
  for (const checker::BlockEntry& b : outline.blocks)
    if (b.closer != checker::kNoPlace) places.insert(places.end(), {b.opener, b.closer});
  for (const checker::CommentEntry& c : outline.comments)
    if (c.end != checker::kNoPlace) places.insert(places.end(), {c.at, c.end});
  return places;
}

// The problems of an analysis: kMaxProblems of them, the rest counted.
class ProblemList {
 public:
  // Writes straight into the caller's vector, which has to outlive the list.
  explicit ProblemList(std::vector<Problem>& problems) : problems_(problems) {}
  void Add(Problem problem) {
    if (problems_.size() < kMaxProblems) problems_.push_back(std::move(problem));
    else ++dropped_;
  }
  void Add(Severity severity, Span span, std::string message) {
    Problem problem;
    problem.severity = severity;
    problem.span = span;
    problem.message = std::move(message);
    Add(std::move(problem));
  }
  // For problems cut off before they reached this list, so that the closing notice counts them
  // too.
  void CountDropped(size_t count) { dropped_ += count; }
  // In the order of their places; those dropped said once at the end.
  void Finish(size_t end) {
    // Compares offsets alone; the stable sort below leaves problems at one offset in the order
    // they were added.
    auto before = [](const Problem& a, const Problem& b) { return a.span.offset < b.span.offset; };
    if (!std::is_sorted(problems_.begin(), problems_.end(), before)) {
      // Their order found first, so that each problem moves once.
      std::vector<uint32_t> order(problems_.size());
      // Sorts indices in place of problems: offsets 30, 10, 20 give the order 1, 2, 0, and the
      // problems are then moved out in that order.
      std::iota(order.begin(), order.end(), 0);
      std::stable_sort(order.begin(), order.end(),
                       [&](uint32_t a, uint32_t b) { return before(problems_[a], problems_[b]); });
      std::vector<Problem> sorted;
      sorted.reserve(problems_.size());
      for (uint32_t i : order) sorted.push_back(std::move(problems_[i]));
      problems_.swap(sorted);
    }
    if (dropped_ > 0) {
      // Makes room for the notice, which Add would otherwise drop from a full list. With 1000
      // problems kept and 5 dropped, the last in text order is cut as well, and the notice says 6
      // more.
      problems_.resize(std::min(problems_.size(), kMaxProblems - 1));
      const size_t more = dropped_ + 1;
      dropped_ = 0;
      Add(Severity::kInformation, {end, 0}, std::to_string(more) + " more problems not shown");
    }
  }

 private:
  std::vector<Problem>& problems_;
  size_t dropped_ = 0;
};

void AddFindings(ProblemList& problems, const std::string& bytes, const checker::Checker& checker,
                 const PlaceMap& map) {
  // The map was built from a prefix of these bytes, so its offsets hold here too. An offset at the
  // very end gets a span of length 0.
  auto spanAt = [&](checker::Place place) {
    const size_t offset = map.OffsetOf(place);
    return Span{offset, CodeLength(bytes, offset)};
  };
  for (const checker::Finding& f : checker.findings()) {
    Problem p;
    p.severity = Severity::kWarning;
    p.span = spanAt(f.at);
    p.message = Utf8OfCp437(f.message);
    if (f.related != checker::kNoPlace) {
      p.hasRelated = true;
      p.related = spanAt(f.related);
      p.relatedMessage = Utf8OfCp437(f.relatedMessage);
    }
    problems.Add(std::move(p));
  }
  problems.CountDropped(checker.droppedFindings());
}

void AddOutline(Analysis& analysis, const checker::Outline& outline, const PlaceMap& map) {
  for (const checker::LabelEntry& e : outline.definitions)
    analysis.labels.push_back({e.name, map.OffsetOf(e.at), true});
  for (const checker::LabelEntry& e : outline.uses)
    analysis.labels.push_back({e.name, map.OffsetOf(e.at), false});
  // Definitions and uses arrive as two lists and are merged by offset; at equal offsets the
  // definition stays first.
  std::stable_sort(
      analysis.labels.begin(), analysis.labels.end(),
      [](const LabelMention& a, const LabelMention& b) { return a.offset < b.offset; });
  for (const checker::BlockEntry& b : outline.blocks)
    if (b.closer != checker::kNoPlace)
      analysis.folds.push_back({map.OffsetOf(b.opener), map.OffsetOf(b.closer), false});
  for (const checker::CommentEntry& c : outline.comments)
    if (c.end != checker::kNoPlace)
      analysis.folds.push_back({map.OffsetOf(c.at), map.OffsetOf(c.end), true});
}

}  // namespace

size_t CodeLength(const std::string& bytes, size_t offset) {
  if (offset >= bytes.size()) return 0;
  if (bytes[offset] != '{') return 1;
  // For "{IF}" at offset 0 the brace is found at 3 and the length is 4. A "{" with no "}" near
  // enough counts as a single character, so a stray brace does not mark a long stretch of text.
  const size_t close = bytes.find('}', offset + 1);
  // A name or a generic form is at most 14 characters.
  if (close == std::string::npos || close - offset > compiler::kMaxToken + 1) return 1;
  return close - offset + 1;
}

std::vector<macro::Word> CompileCode(std::string_view code, bool& unknown) {
  SnippetIo io(code);
  compiler::CompilerState state;
  compiler::ConvertSource(state, io);
  // Written on every call, so the caller need not clear it first.
  unknown = !io.unknown.empty();
  const auto* bytes = reinterpret_cast<const uint8_t*>(io.macro.data());
  std::vector<macro::Word> words;
  // The body starts where the pointer in the file's header says, so the header's own bytes are not
  // taken for words. The condition at + 1 leaves out an odd last byte.
  for (size_t at = macro::Read32(bytes, io.macro.size(), macro::kBodyPointerOffset);
       at + 1 < io.macro.size(); at += 2)
    words.push_back(macro::Read16(bytes, io.macro.size(), at));
  // Only a final end word is taken off, which leaves the words of the code itself.
  if (!words.empty() && words.back() == macro::kEndOfBody) words.pop_back();
  return words;
}

Analysis Analyse(const DocumentText& text) {
  Analysis analysis;
  analysis.problems.reserve(std::min(text.faults().size(), kMaxProblems));
  ProblemList problems(analysis.problems);
  for (const DocumentText::Fault& fault : text.faults())
    problems.Add(Severity::kError, {fault.offset, fault.width},
                 "a character that code page 437 lacks");

  // A prefix, so offsets found in the compiled part are also offsets in the whole text.
  const std::string_view compiled = std::string_view(text.bytes()).substr(0, text.compiledLength());
  checker::Limits limits;
  // The checker keeps no more findings than ProblemList could hold; the rest come back through
  // droppedFindings().
  limits.maxFindings = kMaxProblems;
  limits.maxOutlineEntries = kMaxOutlineEntries;
  checker::Checker checker(true, limits);
  RecordingIo source(compiled);
  CheckingIo io(source, checker);
  compiler::CompilerState state;
  compiler::CommentSearch comments;
  comments.limit = kMaxOutlineEntries;
  // The state keeps only a pointer, so comments has to live as long as the compile runs.
  state.commentSearch = &comments;
  // Both refusals return before the checker is finished or read, so labels and folds stay empty.
  // The faults queued above are kept, and Finish still sorts them in with the refusal.
  switch (compiler::ConvertSource(state, io)) {
    case compiler::SourceKind::kNotDocument:
      problems.Add(Severity::kError, {0, 1}, "not a WordPerfect 5.x document");
      problems.Finish(text.bytes().size());
      return analysis;
    case compiler::SourceKind::kEncrypted:
      problems.Add(Severity::kError, {0, 1}, "an encrypted document, which cannot be read");
      problems.Finish(text.bytes().size());
      return analysis;
    default: break;
  }
  // Comes before PlacesOf and AddFindings, which read the checker's results.
  checker.Finish();
  for (const RecordingIo::Unknown& u : source.unknown)
    problems.Add(Severity::kWarning, {u.offset, std::max<size_t>(u.text.size(), 1)},
                 "unknown code " + Utf8OfCp437(u.text));
  problems.CountDropped(source.unknownDropped);
  // Costs a second compile of the text, as the places are known only once the checker is done.
  const PlaceMap map(compiled, PlacesOf(checker));
  AddFindings(problems, text.bytes(), checker, map);
  AddOutline(analysis, checker.outline(), map);
  // A comment whose end is negative has no place to fold to and is skipped. These folds follow
  // those of the outline, so the folds as a whole are not sorted by offset.
  for (const compiler::CommentSpan& c : comments.spans)
    if (c.to >= 0) analysis.folds.push_back({size_t(c.from), size_t(c.to), true});
  problems.Finish(text.bytes().size());
  return analysis;
}

}  // namespace unixcli::lsp
