/*
 * Checks the buffer's life from BeginTextOutput to FinalWrite against a sink in memory: the fixed
 * prefix, empty files, text held back until the end, and text longer than the buffer. It also
 * checks that the mode decides which blanks the names carry.
 */
#include "lister/text_output.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lister {
namespace {

struct Output {
  explicit Output(OutputMode mode) {
    out.mode = mode;
    // The sink pointer refers to the member beside it, so an Output has to stay where it was
    // built.
    out.sink = &sink;
    EXPECT_TRUE(out.ObtainBuffer());
  }
  TextOutput out;
  StringSink sink;
};

TEST(TextOutput, DocumentPrefixIsAFixedDocumentHeader) {
  const std::string_view prefix(reinterpret_cast<const char*>(kDocumentPrefix.data()), 76);
  EXPECT_EQ(prefix.substr(0, 4), "\xFFWPC");
  EXPECT_EQ(kDocumentPrefix[4], 76);   // the text follows directly
  EXPECT_EQ(kDocumentPrefix[9], 0x0A); // a document
  // The literal holds zero bytes, so its length is given; without it the view would end at the
  // first zero.
  EXPECT_EQ(prefix.substr(16, 10), std::string_view("\xFB\xFF\x05\x00\x32\x00\x00\x00\x00\x00", 10));
  EXPECT_EQ(prefix.substr(66, 10), std::string_view("\x08\x00\x7C\x00\x7B\x00\x00\x00\x00\x00", 10));
}

TEST(TextOutput, AnEmptyFileIsThePrefixOrNothing) {
  Output doc(OutputMode::kDocument);
  BeginTextOutput(doc.out, "");
  FinalWrite(doc.out);
  EXPECT_EQ(doc.sink.text, std::string(kDocumentPrefix.begin(), kDocumentPrefix.end()));
  Output ascii(OutputMode::kAscii);
  BeginTextOutput(ascii.out, "");
  FinalWrite(ascii.out);
  EXPECT_EQ(ascii.sink.text, "");
  EXPECT_TRUE(ascii.out.lastPieceWritten);
}

TEST(TextOutput, NothingIsWrittenBeforeTheFinalWrite) {
  Output ascii(OutputMode::kAscii);
  BeginTextOutput(ascii.out, "{DESCRIPTION}x~\r\n");
  // The line is far shorter than kFlushUnit, so it stays in the buffer until FinalWrite.
  EXPECT_EQ(ascii.sink.text, "");
  EXPECT_FALSE(ascii.out.lastPieceWritten);
  FinalWrite(ascii.out);
  EXPECT_EQ(ascii.sink.text, "{DESCRIPTION}x~\r\n");
}

TEST(TextOutput, AsciiModeGivesPlainBlanks) {
  const NameTables ascii = NameTablesFor(OutputMode::kAscii);
  EXPECT_EQ(ascii.keyNames[11].view(), "{Del to EOL}");
  EXPECT_EQ(ascii.prefixes[kKeyMacro].view(), "{KEY MACRO ");
  EXPECT_EQ(NameTablesFor(OutputMode::kDocument).keyNames[11].view(), "{Del\xA0to\xA0" "EOL}");
}

TEST(TextOutput, ADescriptionLineLongerThanTheBufferGoesOutInPieces) {
  Output doc(OutputMode::kDocument);
  const std::string line(3 * kFlushUnit, 'd');
  BeginTextOutput(doc.out, line);
  // Prefix and line make 3 * kFlushUnit + 76 bytes: three full pieces are out, and the last 76
  // bytes wait for FinalWrite.
  EXPECT_EQ(doc.sink.text.size(), 3 * kFlushUnit);
  FinalWrite(doc.out);
  EXPECT_EQ(doc.sink.text.substr(76), line);
}

}  // namespace
}  // namespace lister
