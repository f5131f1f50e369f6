// The fuzz dictionaries are made from the name catalogue, the macro header
// and code page 437; each file must be what they give today. With
// KL_WRITE_DICTIONARIES=1 the test writes them afresh instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "compiler/name_table.h"
#include "macro/header.h"
#include "macro/names.h"
#include "text/cp437.h"

namespace {

// A libFuzzer dictionary entry: the bytes in quotes, escaped.
std::string Entry(std::string_view bytes) {
  std::string line = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      line += '\\';
      line += char(c);
    } else if (c >= 0x20 && c < 0x7F) {
      line += char(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      line += hex;
    }
  }
  return line + "\"\n";
}

std::string WordBytes(macro::Word w) { return {char(macro::LowByte(w)), char(macro::HighByte(w))}; }

constexpr std::string_view kGenerated =
    "# Made by fuzz/dictionaries_test.cpp; KL_WRITE_DICTIONARIES=1 makes it afresh.\n";

// Brace codes for the targets that read macro source text.
std::string BraceCodes() {
  std::string dict =
      "# Every brace code name KL reads, the generic forms and the document signature.\n";
  dict += kGenerated;
  for (const compiler::NamedCode& code : compiler::kNamedCodes) dict += Entry(code.name);
  for (std::string_view form :
       {"{ALT ", "{KEY MACRO ", "{KEY CMD ", "{MACRO CMD ", "{VAR ", "{DESCRIPTION}", "{:}", "~",
        "{{", "}}", "{&H", ",", "\r\n", "\xFFWPC", "\x01\x0A\x00\x00"})
    dict += Entry(form);
  return dict;
}

// Macro words and the header for the targets that read macro files.
std::string MacroWords() {
  std::string dict = "# The fixed macro header, its fields and the word of every name.\n";
  dict += kGenerated;
  macro::Word header[macro::kFirstBodyWord] = {};
  macro::BuildHeader(header);
  std::string headerBytes;
  for (macro::Word w : header) headerBytes += WordBytes(w);
  dict += Entry(headerBytes);
  dict += Entry(headerBytes.substr(0, 10));  // signature, body pointer, file type
  for (macro::Word w : {macro::Word(0x0101), macro::Word(0xFFFB), macro::Word(58)})
    dict += Entry(WordBytes(w));
  macro::Word last = 0;
  for (const macro::CatalogueName& name : macro::kNameCatalogue)
    if (name.word != last) dict += Entry(WordBytes(last = name.word));  // an alias follows its name
  return dict;
}

// Code page 437 glyphs in UTF-8 and the line ends, for the text coders.
std::string Utf8Glyphs() {
  std::string dict = "# The UTF-8 of every code page 437 glyph from 0x7F up, and the line ends.\n";
  dict += kGenerated;
  for (int byte = 0x7F; byte <= 0xFF; ++byte) dict += Entry(platform::Cp437ToUtf8(uint8_t(byte)));
  for (std::string_view end : {"\r\n", "\n", "\r"}) dict += Entry(end);
  return dict;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Compare(const char* name, const std::string& made) {
  const char* source = std::getenv("KL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string path = std::string(source) + "/fuzz/dictionaries/" + name;
  if (const char* write = std::getenv("KL_WRITE_DICTIONARIES"); write && *write == '1') {
    std::ofstream(path, std::ios::binary) << made;
    return;
  }
  EXPECT_EQ(Read(path), made) << path << " is stale; KL_WRITE_DICTIONARIES=1 makes it afresh";
}

TEST(Dictionaries, AreWhatTheTablesGive) {
  Compare("brace_codes.dict", BraceCodes());
  Compare("macro_words.dict", MacroWords());
  Compare("utf8_glyphs.dict", Utf8Glyphs());
}

}  // namespace
