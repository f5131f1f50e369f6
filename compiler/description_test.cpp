/*
 * Checks TakeDescription by both its results: the description it returns and the text it rewrites
 * in place. The rows pair ASCII sources, whose lines end with CR LF, with documents, whose lines
 * end with LF alone.
 */
#include "compiler/description.h"

#include <gtest/gtest.h>

namespace compiler {
namespace {

// In each row the text keeps its length, so offsets behind the description stay valid: the 12
// characters after "{" become ":}" and ten blanks, and CR LF becomes a blank and "~". The returned
// description stops at 39 characters, while the comment keeps all fifty.
TEST(Description, TakesTheDescriptionAndTurnsItsLineIntoAComment) {
  const std::string fifty(50, 'd');
  struct Case {
    const char* name;
    std::string text;
    bool document;
    std::string description;
    std::string after;
  } cases[] = {
      {"ends with CR LF", "{DESCRIPTION}My first macro\r\nX", false, "My first macro",
       "{:}          My first macro ~X"},
      {"ends with tilde", "{description}Hi~X", false, "Hi", "{:}          Hi~X"},
      {"tilde, then CR LF", "{DESCRIPTION}Hi~\r\nX", false, "Hi", "{:}          Hi  ~X"},
      {"tilde, then a lone LF", "{DESCRIPTION}Hi~\nX", false, "Hi", "{:}          Hi~\nX"},
      {"document: ends with LF", "{DESCRIPTION}Doc\nX", true, "Doc", "{:}          Doc~X"},
      {"document: tilde, then LF", "{DESCRIPTION}Doc~\nX", true, "Doc", "{:}          Doc ~X"},
      {"empty", "{DESCRIPTION}~X", false, "", "{:}          ~X"},
      {"line end at once", "{DESCRIPTION}\r\nX", false, "", "{:}           ~X"},
      {"no end at all", "a{DESCRIPTION}xyz", false, "", "a{:}          xyz"},
      {"escaped", "{{DESCRIPTION}Hi~", false, "", "{{DESCRIPTION}Hi~"},
      {"none", "plain text", false, "", "plain text"},
      {"fifty characters", "{DESCRIPTION}" + fifty + "~", false, std::string(39, 'd'),
       "{:}          " + fifty + "~"},
      {"later in the text", "ab{Description}c~", false, "c", "ab{:}          c~"},
      {"behind other braces", "{HOME}{{DESCRIPTION}", false, "", "{HOME}{{DESCRIPTION}"},
      {"behind another code", "{HOME}{DESCRIPTION}Hi~", false, "Hi", "{HOME}{:}          Hi~"},
      {"cut short at the end", "ab{DESCRIPTIO", false, "", "ab{DESCRIPTIO"},
      {"whole at the end", "ab{DESCRIPTION}", false, "", "ab{:}          "},
  };
  for (const Case& c : cases) {
    // A copy, since the call changes its argument.
    std::string text = c.text;
    EXPECT_EQ(TakeDescription(text, c.document), c.description) << c.name;
    EXPECT_EQ(text, c.after) << c.name;
  }
}

}  // namespace
}  // namespace compiler
