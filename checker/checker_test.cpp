/*
 * Runs the checker over small macros, hand-built runs of words and a corpus of real macros, and
 * compares what it reports. BodyOf compiles a source string to body words, these go through Check
 * or a Checker, and OffsetOf turns the places that come back into source offsets, so that
 * expectations are written as snippets of the source instead of word indexes. Further tests cover
 * the outline, feeding in pieces, the limits and the vector scan for command words. A Checker is
 * fed first, then finished, and only then asked for its findings and outline.
 */
#include "checker/checker.h"

#include <gtest/gtest.h>

#include "compiler/word_places.h"
#include "macro/header.h"
#include "tests/support/macro_round_trip.h"
#include "tests/support/memory_io.h"

namespace checker {
namespace {

using macro::Word;

// The body words of KL's compile of a source, without the end word.
std::vector<Word> BodyOf(const std::string& source) {
  const std::string bytes = testing_support::CompileText(source).macro;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  std::vector<Word> body;
  // The header gives the byte offset where the body starts. Two bytes make one word, so an index
  // in body is the Place that the checker reports. Testing at + 1 keeps the second byte inside the
  // string and leaves out a lone last byte.
  for (size_t at = macro::Read32(b, bytes.size(), macro::kBodyPointerOffset); at + 1 < bytes.size();
       at += 2)
    body.push_back(macro::Read16(b, bytes.size(), at));
  // The guard matters because pop_back on an empty vector is undefined.
  if (!body.empty()) body.pop_back();
  return body;
}

// Where a place's text begins in the source.
int64_t OffsetOf(const std::string& source, Place place) {
  testing_support::MemoryIo io(source);
  std::vector<compiler::WordPlace> found = compiler::FindWordPlaces(io, {place});
  // -1 is no offset in a source, so a place that is not found cannot match a snippet that the
  // source holds.
  return found.empty() ? -1 : found[0].offset;
}

// An aggregate, so a case can be written as nested braces; the default of the last member lets a
// fault without a related place give two strings only.
struct Expected {
  std::string at;  // the text at the fault's place: its first occurrence in the source
  std::string message;
  std::string related = {};  // the text at the related place, when there is one
};

// The findings stand in the order in which Check returns them, and their number must match too.
struct Case {
  std::string source;
  std::vector<Expected> findings;
};

// Compares by index, so the count is asserted first: a wrong count leaves this function before the
// loop could run past the shorter list. Only this function returns, so the caller's remaining
// cases still run.
void ExpectFindings(const Case& c) {
  SCOPED_TRACE(c.source);
  const std::vector<Finding> found = Check(BodyOf(c.source));
  ASSERT_EQ(found.size(), c.findings.size()) << (found.empty() ? "" : found[0].message);
  for (size_t i = 0; i < found.size(); ++i) {
    const Expected& e = c.findings[i];
    EXPECT_EQ(found[i].message, e.message);
    // The first occurrence counts, so a later fault needs a longer snippet. In
    // {IF}1~a{ELSE}b{ELSE}c{END IF} a plain {ELSE} would give offset 7, the first one, while
    // {ELSE}c gives 14, the second.
    EXPECT_EQ(OffsetOf(c.source, found[i].at), int64_t(c.source.find(e.at))) << e.message;
    if (e.related.empty()) {
      // A case that names no related text demands that there is no related place, so an unexpected
      // opener fails as well.
      EXPECT_EQ(found[i].related, kNoPlace) << e.message;
    } else {
      // Here the last occurrence counts, unlike above. For {LABEL}top~x{LABEL}TOP~ a bare {LABEL}
      // would give offset 12, the second definition; {LABEL}top gives 0, the first one, which is
      // meant.
      EXPECT_EQ(OffsetOf(c.source, found[i].related), int64_t(c.source.rfind(e.related)))
          << found[i].relatedMessage;
      EXPECT_FALSE(found[i].relatedMessage.empty());
    }
  }
}

// An argument without its "~" swallows what follows. In the first case {END IF} is therefore met
// inside argument 1 of {IF}, and the {WHILE} behind it gives no finding of its own although
// nothing closes it.
TEST(CheckerTest, SeededFaultsAreFoundAtTheirPlaces) {
  // Findings are listed by place, not by when they are known: an {IF} whose argument is still open
  // at the end of the macro comes before the {END IF} met inside it. In the last case two
  // arguments are open, and only the inner one is reported, with {ASSIGN} as the related place.
  const Case cases[] = {
      {"{IF}{VAR 1}=1\nHello{END IF}\n{WHILE}1~x\n",
       {{"{IF}", "argument 1 of {IF} (expr) is still open at the end of the macro; is a \"~\" "
                 "missing?"},
        {"{END IF}", "{END IF} inside argument 1 of {IF}; is a \"~\" missing before it?", "{IF}"}}},
      {"{ASSIGN}1~Hello",
       {{"{ASSIGN}", "argument 2 of {ASSIGN} (expr) is still open at the "
                     "end of the macro; is a \"~\" missing?"}}},
      {"{IF}{VARIABLE}x=\"1\"~yes{END IF}",
       {{"{IF}", "argument 1 of {IF} (expr) is still open at the end of the macro; is a \"~\" "
                 "missing?"},
        {"{END IF}", "{END IF} inside argument 1 of {IF}; is a \"~\" missing before it?", "{IF}"}}},
      {"{CASE}{VAR 1}~a~LabA~{LABEL}laba~",
       {{"{CASE}", "the list of {CASE} is still open at the end of "
                   "the macro; it ends with \"~~\""}}},
      {"{WHILE}1~x", {{"{WHILE}", "{WHILE} without {END WHILE}"}}},
      {"{FOR EACH}v~1~2~~x{END WHILE}",
       {{"{FOR EACH}", "{FOR EACH} without {END FOR}"},
        {"{END WHILE}", "{END WHILE} where {FOR EACH} is open, which {END FOR} closes",
         "{FOR EACH}"}}},
      {"{END IF}", {{"{END IF}", "{END IF} closes no block"}}},
      {"{WHILE}1~{IF}1~a{END WHILE}", {{"{IF}", "{IF} without {END IF}", "{END WHILE}"}}},
      {"a{ELSE}b", {{"{ELSE}", "{ELSE} outside an {IF} block"}}},
      {"{IF}1~{WHILE}1~{ELSE}{END WHILE}{END IF}",
       {{"{ELSE}", "{ELSE} inside {WHILE}, which {END WHILE} closes first", "{WHILE}"}}},
      {"{IF}1~a{ELSE}b{ELSE}c{END IF}", {{"{ELSE}c", "a second {ELSE} in one {IF}", "{ELSE}b"}}},
      {"{GO}nowhere~{LABEL}somewhere~", {{"{GO}", "label \"nowhere\" is defined by no {LABEL}"}}},
      {"{CASE}{VAR 1}~1~one~2~two~~{LABEL}one~",
       {{"{CASE}", "label \"two\" is defined by no {LABEL}"}}},
      {"{LABEL}top~x{LABEL}TOP~", {{"{LABEL}TOP", "label \"TOP\" defined twice", "{LABEL}top"}}},
      {"{;}a comment{END IF}",
       {{"{;}", "{;} comment runs to the end of the macro; is its \"~\" "
                "missing?"}}},
      {"{IF}1~{;}the end{END IF}",
       {{"{IF}", "{IF} without {END IF}"},
        {"{;}", "{;} comment runs to the end of the macro; is its \"~\" missing?"}}},
      // The list never ends: one warning for the first block word swallowed.
      {"{FOR EACH}f~a~b~\r\n{ASSIGN}x~1~\r\n{END FOR}{IF}1~{END IF}",
       {{"{FOR EACH}", "the list of {FOR EACH} is still open at the end of the macro; it ends "
                       "with \"~~\""},
        {"{END FOR}", "{END FOR} inside argument 4 of {FOR EACH}; is a \"~\" missing before it?",
         "{FOR EACH}"}}},
      {"{ASSIGN}1~{VARIABLE}2",
       {{"{VARIABLE}",
         "argument 1 of {VARIABLE} (var) is still open "
         "at the end of the macro; is a \"~\" missing?",
         "{ASSIGN}"}}},
  };
  for (const Case& c : cases) ExpectFindings(c);
}

TEST(CheckerTest, WellFormedMacrosGiveNoFinding) {
  // The names in the umlaut case match by folding: \224 is 0x94, which folds to 0x99, the \231 of
  // the other spelling, while \341 has no pair and stays. Octal escapes end after three digits; a
  // hex escape would take the following e as one more digit.
  const char* sources[] = {
      "{IF}{VARIABLE}x~=\"1\"~yes{ELSE}no{END IF}",
      "{ON NOT FOUND}{GO}end~~{LABEL}end~",
      "{ON CANCEL}~{ON ERROR}{BREAK}~",
      "{CASE}{VAR 1}~a~LabA~b~LabB~{OTHERWISE}~LabC~~"
      "{LABEL}laba~{LABEL}LabB~{LABEL}labc~",
      "{CASE CALL}{VAR 1}~\r\n\ta~Sub~\r\n~{LABEL}sub~{RETURN}",
      "{CASE}{VAR 1}~1~a~{ELSE}~b~~{LABEL}a~{LABEL}b~",  // {ELSE} as the default, as real macros
                                                         // have it
      "{CASE}x~a~lab~~{LABEL}lab~",                      // the expression is no label
      "{LABEL}Gr\224\341e~{GO}GR\231\341E~",             // o and O umlaut in code page 437
      "{LABEL}{VAR 1}~{GO}anywhere~",                    // a computed label may be named anything
      "{CASE CALL}1~1~sub~{OTHERWISE}~sub~~{LABEL}sub~{RETURN}",
      "{FOR EACH}v~1~2~{VARIABLE}w~~~x{END FOR}",
      "{FOR}i~1~10~1~{IF}{VARIABLE}i~=5~{BREAK}{END IF}{NEXT}{END FOR}",
      "{;}a comment with {~} and {END IF} in it~",
      "{GO}{VARIABLE}where~~{CALL}{VAR 1}~",
      "{ASSIGN}1~Hello~\t\n{PROMPT}\tPress {ENTER}~\r\n"
      "{IF EXISTS}1~{ELSE}{END IF}",
      "{:}KL's own comment: {IF} and an open ~{WHILE}1~{END WHILE}",
      "{WHILE}{STATE}&4~{Enter}{END WHILE}{~}~",
      "{MID}v~1~2~{SHELL ASSIGN}1~x~{SYSTEM}cell~{NTOK}65~{KTON}a~{LEN}v~",
      "",
  };
  for (const char* source : sources) {
    const std::vector<Finding> found = Check(BodyOf(source));
    // found[0] is read only when the expectation fails, since the streamed text is evaluated only
    // then; at that point found has an entry.
    EXPECT_TRUE(found.empty()) << source << ": " << found[0].message;
  }
}

}  // namespace
}  // namespace checker

namespace checker {
namespace {

TEST(CheckerTest, OutlineHoldsLabelsBlocksAndComments) {
  const std::string source =
      "{LABEL}top~{IF}1~{;}note~{ELSE}{GO}Top~{END IF}{WHILE}1~{CALL}{VAR 1}~";
  // The outline is kept only on request, so the flag must be set here; the other tests leave it
  // off.
  Checker checker(true);
  checker.Feed(BodyOf(source));
  checker.Finish();
  const Outline& outline = checker.outline();
  // Five characters are enough to tell the commands of this source apart, and the fifth often
  // reaches into the text behind a short command.
  auto at = [&](Place place) { return source.substr(size_t(OffsetOf(source, place)), 5); };
  ASSERT_EQ(outline.definitions.size(), 1u);
  EXPECT_EQ(outline.definitions[0].name, "top");
  EXPECT_EQ(at(outline.definitions[0].at), "{LABE");
  ASSERT_EQ(outline.uses.size(), 1u);  // the computed {CALL} is left out
  // The name keeps its own spelling: Top matches the label top, as no undefined label is reported
  // below, but it is not stored folded.
  EXPECT_EQ(outline.uses[0].name, "Top");
  EXPECT_EQ(at(outline.uses[0].at), "{GO}T");
  ASSERT_EQ(outline.blocks.size(), 2u);
  EXPECT_EQ(outline.blocks[0].kind, macro::BlockKind::kIf);
  EXPECT_EQ(at(outline.blocks[0].opener), "{IF}1");
  EXPECT_EQ(at(outline.blocks[0].middle), "{ELSE");
  EXPECT_EQ(at(outline.blocks[0].closer), "{END ");
  EXPECT_EQ(outline.blocks[1].kind, macro::BlockKind::kWhile);
  // Nothing closes the {WHILE}, so its entry stays in the outline without a closer and also gives
  // the single finding checked at the end.
  EXPECT_EQ(outline.blocks[1].closer, kNoPlace);
  ASSERT_EQ(outline.comments.size(), 1u);
  EXPECT_EQ(at(outline.comments[0].at), "{;}no");
  // The end of a comment is the place of its "~", not of the word after it; the brace that follows
  // belongs to {ELSE}.
  EXPECT_EQ(source.substr(size_t(OffsetOf(source, outline.comments[0].end)), 2), "~{");
  ASSERT_EQ(checker.findings().size(), 1u);
  EXPECT_EQ(checker.findings()[0].message, "{WHILE} without {END WHILE}");
}

TEST(CheckerTest, PiecesAreCheckedAsOneBody) {
  // Holds five faults of different kinds: an {IF} never closed, an undefined label x, a second
  // {ELSE}, an {END FOR} while {IF} is open, and a comment that never ends.
  const std::vector<Word> body = BodyOf("{IF}1~a{ELSE}{GO}x~{ELSE}{LABEL}y~{END FOR}{;}z");
  const std::vector<Finding> whole = Check(body);
  Checker checker;
  // One word at a time is the hardest split, as each argument, name and block spans several calls.
  // The span covers only the loop's copy of the word, so whatever must outlast the call has to be
  // kept by the checker.
  for (Word w : body) checker.Feed({&w, 1});
  checker.Finish();
  ASSERT_EQ(checker.findings().size(), whole.size());
  // Pins the number, so that two empty lists cannot pass as equal.
  ASSERT_EQ(whole.size(), 5u);
  for (size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(checker.findings()[i].at, whole[i].at);
    EXPECT_EQ(checker.findings()[i].message, whole[i].message);
  }
}

// Deep nesting and many labels stay within the bounds and say so once.
TEST(CheckerTest, BoundsAreKeptAndReported) {
  struct Bound {
    std::vector<Word> body;
    std::vector<std::string> messages;
  };
  std::vector<Word> arguments(100000, 0xFC34);  // {VARIABLE} in {VARIABLE} ...
  std::vector<Word> blocks;
  // Each {WHILE} gets its whole argument, so that no argument stays open and only the depth of
  // blocks grows.
  for (int i = 0; i < 100000; ++i) blocks.insert(blocks.end(), {0xFC2B, '1', '~'});  // {WHILE}1~
  std::vector<Word> labels, uses;
  // Each number gives a new name, so the million definitions are all distinct and pass the bound
  // of 65536; repeated names would give duplicate findings instead.
  for (int i = 0; i < 1000000; ++i) {
    const std::string name = std::to_string(i);
    labels.push_back(0xFC16);
    uses.push_back(0xFC14);
    for (char c : name) {
      labels.push_back(Word(c));
      uses.push_back(Word(c));
    }
    labels.push_back('~');
    uses.push_back('~');
  }
  // With the uses in front, each one has to wait for its definition, so the bound on waiting uses
  // is passed first and the bound on labels later. This gives two findings in that order.
  std::vector<Word> usesFirst = uses;
  usesFirst.insert(usesFirst.end(), labels.begin(), labels.end());
  const std::string tooManyLabels = "more than 65536 labels; labels are not checked further";
  const Bound bounds[] = {
      {arguments,
       {"arguments nested deeper than 256 levels; the rest of the macro is not checked"}},
      {blocks, {"blocks nested deeper than 256 levels; the rest of the macro is not checked"}},
      {labels, {tooManyLabels}},
      {usesFirst,
       {"more than 65536 label uses before their definitions; the rest are not checked",
        tooManyLabels}},
  };
  for (const Bound& bound : bounds) {
    const std::vector<Finding> found = Check(bound.body);
    ASSERT_EQ(found.size(), bound.messages.size()) << found.back().message;
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].kind, FindingKind::kLimit);
      EXPECT_EQ(found[i].message, bound.messages[i]);
    }
  }
  Checker many;
  // Each stray {END IF} is a fault of its own: of 5000 findings the default limit keeps 1000, and
  // the other 4000 are only counted.
  std::vector<Word> ends(5000, 0xFC10);  // {END IF} after {END IF}
  many.Feed(ends);
  many.Finish();
  EXPECT_EQ(many.findings().size(), 1000u);
  EXPECT_EQ(many.droppedFindings(), 4000u);
}

}  // namespace
}  // namespace checker

#include "checker/word_scan.h"

namespace checker {
namespace {

// The first command word (or "~") is found from every start, wherever it
// stands in a run of text and however long the run. The run is of letters
// or of a key whose low byte looks like a command's high byte.
TEST(WordScanTest, FindsTheFirstCommandFromEveryStart) {
  // The lengths make the scan end in its different steps. With 130 the array has 131 words: from
  // 0, a scan without a hit can take 32 in eights, 64 in one AVX2 run, 32 more, and the last 3
  // singly.
  for (size_t length : {size_t(1), size_t(7), size_t(8), size_t(33), size_t(100), size_t(130)}) {
    for (Word filler : {Word('a'), Word(0x80FC)}) {
      // at == length puts no mark anywhere, which is the case where the scan must return n.
      for (size_t at = 0; at <= length; ++at) {
        for (Word mark : {Word(0xFC15), Word(0xFCFF), macro::kTildeWord}) {
          std::vector<Word> words(length, filler);
          // A last word that must never be taken for a command: 0xFC is its low byte, not its high
          // one.
          words.push_back(0x80FC);
          if (at < length) words[at] = mark;
          const size_t n = words.size();
          for (size_t from = 0; from <= at && from < n; ++from) {
            // A "~" counts only for the scan that asks for it; the other one must pass over it and
            // run to n.
            const bool command = mark != macro::kTildeWord && at < length;
            EXPECT_EQ(NextCommandWord<false>(words.data(), from, n), command ? at : n);
            EXPECT_EQ(NextCommandWord<true>(words.data(), from, n), at < length ? at : n);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace checker

#include <map>

#include "checker/body_feed.h"

namespace checker {
namespace {

// What the check says of the real macros of the corpus: WHIL&OUT's else-if
// chain has a second {ELSE} (its prompt for a wrong caller never shows),
// and two lists of WHIL^OUT never end with "~~".
TEST(CheckerCorpusTest, RealMacrosGiveTheirKnownFindings) {
  const auto files = testing_support::CorpusFiles("wpm");
  // The corpus may be absent, so the test is skipped then instead of passing without having
  // checked a file.
  if (files.empty()) GTEST_SKIP() << "no corpus beside the sources";
  const std::map<std::string, std::vector<std::string>> expected = {
      {"WHIL&OUT.WPM", {"a second {ELSE} in one {IF}"}},
      {"WHIL^OUT.WPM",
       {"{END FOR} inside argument 9 of {FOR EACH}; is a \"~\" missing before it?",
        "the list of {CASE} is still open at the end of the macro; it ends with \"~~\"",
        "{END IF} inside argument 26 of {CASE}; is a \"~\" missing before it?"}},
  };
  for (const auto& [name, bytes] : files) {
    Checker checker;
    BodyFeed feed(checker, BodyFeed::kDropZeros);
    feed.Bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    checker.Finish();
    std::vector<std::string> messages;
    for (const Finding& finding : checker.findings()) messages.push_back(finding.message);
    // A macro that is not in the map must give no finding at all, so a false alarm on any other
    // corpus file fails here.
    const auto known = expected.find(name);
    EXPECT_EQ(messages, known == expected.end() ? std::vector<std::string>{} : known->second)
        << name;
  }
}

}  // namespace
}  // namespace checker
