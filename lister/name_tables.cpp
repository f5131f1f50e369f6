#include "lister/name_tables.h"

#include <algorithm>

namespace lister {
namespace {

// Written with plain blanks for the reader; stored with hard spaces.
constexpr std::string_view kCommandTexts[kCommandNameCount] = {
    "{INVALID}", "{ASSIGN}", "{BELL}", "{BREAK}", "{CALL}", "{CANCEL OFF}", "{CANCEL ON}",
    "{CASE}", "{CASE CALL}", "{CHAIN}", "{CHAR}", "{;}", "{DISPLAY OFF}", "{DISPLAY ON}",
    "{ELSE}", "{END FOR}", "{END IF}", "{END WHILE}", "{FOR}", "{FOR EACH}", "{GO}", "{IF}",
    "{LABEL}", "{LOOK}", "{NEST}", "{NEXT}", "{SHELL MACRO}", "{ON CANCEL}", "{ON ERROR}",
    "{ON NOT FOUND}", "{PAUSE}", "{PROMPT}", "{QUIT}", "{RESTART}", "{RETURN}",
    "{RETURN CANCEL}", "{RETURN ERROR}", "{RETURN NOT FND}", "{SPEED}", "{STEP ON}", "{TEXT}",
    "{STATE}", "{WAIT}", "{WHILE}", "{Macro Commands}", "{STEP OFF}", "{ORIGINAL KEY}",
    "{IF EXISTS}", "{MENU OFF}", "{MENU ON}", "{STATUS PROMPT}", "{INPUT}", "{VARIABLE}",
    "{SYSTEM}", "{MID}", "{NTOK}", "{KTON}", "{LEN}", "{~}", "{PAUSE KEY}", "{MACRO CMD 60}",
    "{OTHERWISE}", "{SHELL ASSIGN}", "{SHELL VARIABLE}",
};

constexpr std::string_view kKeyTexts[kKeyNameCount] = {
    "{Compose}", "{^A}", "{^B}", "{^C}", "{^D}", "{^E}", "{^F}", "{^G}", "{Home}", "{Tab}",
    "{Enter}", "{Del to EOL}", "{Del to EOP}", "{^M}", "{^N}", "{^O}", "{^P}", "{^Q}", "{^R}",
    "{^S}", "{^T}", "{^U}", "{^V}", "{Up}", "{Right}", "{Left}", "{Down}", "{Esc}", "{^\\}",
    "{^]}", "{Keyboard}", "{^_}", "{Cancel}", "{Search}", "{Help}", "{Indent}", "{List}",
    "{Bold}", "{Exit}", "{Underline}", "{End Field}", "{Save}", "{F11}", "{F12}", "{Setup}",
    "{Search Left}", "{Switch}", "{L/R Indent}", "{Date/Outline}", "{Center}", "{Print}",
    "{Format}", "{Merge Codes}", "{Retrieve}", "{Shft F11}", "{Shft F12}", "{Thesaurus}",
    "{Replace}", "{Reveal Codes}", "{Block}", "{Mark Text}", "{Flush Right}",
    "{Columns/Tables}", "{Style}", "{Graphics}", "{Macro}", "{Alt F11}", "{ALT F12}",
    "{Shell}", "{Spell}", "{Screen}", "{Move}", "{Text In/Out}", "{Tab Align}", "{Footnote}",
    "{Font}", "{Merge/Sort}", "{Macro Define}", "{Ctrl F11}", "{Ctrl F12}", "{Backspace}",
    "{Del}", "{Del Word}", "{Word Right}", "{Word Left}", "{End}", "{Home-Home-Left}",
    "{INVALID}", "{Goto}", "{Page Up}", "{Page Down}", "{Screen Down}", "{Screen Up}",
    "{Typeover}", "{Left Mar Rel}", "{HPg}", "{SHy}", "{-}", "{ }", "{Para Up}",
    "{Para Down}", "{Item Left}", "{Item Right}", "{Item Up}", "{Item Down}", "{Alt Home}",
    "{Del Word (Row)}", "{Menu Bar}", "{Block Append}", "{Block Move}", "{Block Copy}",
};

constexpr std::string_view kPrefixTexts[kPrefixCount] = {
    "{MACRO CMD ", "{KEY CMD ", "{KEY MACRO ", "{VAR ", "{ALT ",
};
// A numbered form, prefix + up to three digits + "}", fits a stored text.
static_assert(std::ranges::all_of(kPrefixTexts, [](std::string_view prefix) {
  return prefix.size() + 4 <= sizeof(LengthPrefixed::text);
}));

// The one name whose blank is the key it stands for, not a hard space.
constexpr int kSpaceKey = 98;

LengthPrefixed Stored(std::string_view text, bool hardSpaces) {
  LengthPrefixed name;
  name.length = uint8_t(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    name.text[i] = (hardSpaces && text[i] == ' ') ? kHardSpace : uint8_t(text[i]);
  return name;
}

}  // namespace

NameTables DefaultNameTables() {
  NameTables t;
  for (int i = 0; i < kCommandNameCount; ++i) t.commandNames[i] = Stored(kCommandTexts[i], true);
  for (int i = 0; i < kKeyNameCount; ++i) t.keyNames[i] = Stored(kKeyTexts[i], i != kSpaceKey);
  for (int i = 0; i < kPrefixCount; ++i) t.prefixes[i] = Stored(kPrefixTexts[i], true);
  return t;
}

void UseBlanks(NameTables& tables) {
  auto blank = [](LengthPrefixed& name) {
    for (int i = 0; i < name.length; ++i)
      if (name.text[i] == kHardSpace) name.text[i] = ' ';
  };
  for (LengthPrefixed& n : tables.commandNames) blank(n);
  for (LengthPrefixed& n : tables.keyNames) blank(n);
  for (LengthPrefixed& n : tables.prefixes) blank(n);
}

}  // namespace lister
