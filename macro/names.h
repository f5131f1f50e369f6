/*
 * Pairs words with their names in one compile-time table that serves both directions, from text to
 * word and from word to text. The use stored in an entry decides which direction may take it;
 * IsRead and IsListed turn that into tests, and CountNames and CountListed count with them. The
 * table runs in groups, 0xFC before 0x80 before 0xFF, and ascends only inside a group, so a binary
 * search by word over the whole of it would fail.
 */
#pragma once
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "macro/words.h"

namespace macro {

// Who uses a name of the catalogue.
enum NameUse : unsigned char {
  // The two directions undo each other here, apart from case: {bold} folds to {BOLD} and gives
  // 0x8025, which is listed again as {Bold}.
  kReadAndListed,  // KL reads it and UNL lists its word with it
  // An alias loses its spelling on the way through: {List Files} is read as 0x8024, and 0x8024 is
  // listed as {List}. The word stays the same, so reading the listing again gives the same macro
  // word.
  kReadOnly,       // KL reads it only: an alias, or a variable UNL lists by its number
  // 0xFC00 has this use because its name, {INVALID}, is also the name of 0x8057, which is read.
  // This keeps one text from standing for two words when read. The price is that 0xFC00 does not
  // survive the trip: its listed name reads back as 0x8057.
  kListedOnly,     // UNL lists its word with it; KL reads the name as another word or not at all
};

// One name of a word with its braces, in the case UNL lists it. KL reads a
// name with a - z folded to A - Z, so case never tells two names apart.
struct CatalogueName {
  // Not a unique key: 0x8024, 0x8028 and 0x803E have two entries each. A search for the name to
  // list must therefore skip kReadOnly entries and not just take any match. The high byte is the
  // class that CountListed compares.
  Word word;
  // Views a string literal, so it stays valid for the whole run and is never freed. The length
  // includes both braces. Upper and lower case are mixed ({Alt F11} but {ALT F12}), so a
  // comparison with folded input has to fold this side too.
  std::string_view name;
  // The catalogue test expects exactly one listed name for each word outside the variable class,
  // so a second name for a word already listed must be kReadOnly. It also expects kReadOnly for
  // every entry of class 0xFF.
  NameUse use;
};

// Every name of the format, by word; an alias follows the name it stands beside.
inline constexpr CatalogueName kNameCatalogue[] = {
    {0xFC00, "{INVALID}", kListedOnly},
    {0xFC01, "{ASSIGN}", kReadAndListed},
    {0xFC02, "{BELL}", kReadAndListed},
    {0xFC03, "{BREAK}", kReadAndListed},
    {0xFC04, "{CALL}", kReadAndListed},
    {0xFC05, "{CANCEL OFF}", kReadAndListed},
    {0xFC06, "{CANCEL ON}", kReadAndListed},
    {0xFC07, "{CASE}", kReadAndListed},
    {0xFC08, "{CASE CALL}", kReadAndListed},
    {0xFC09, "{CHAIN}", kReadAndListed},
    {0xFC0A, "{CHAR}", kReadAndListed},
    {0xFC0B, "{;}", kReadAndListed},
    {0xFC0C, "{DISPLAY OFF}", kReadAndListed},
    {0xFC0D, "{DISPLAY ON}", kReadAndListed},
    {0xFC0E, "{ELSE}", kReadAndListed},
    {0xFC0F, "{END FOR}", kReadAndListed},
    {0xFC10, "{END IF}", kReadAndListed},
    {0xFC11, "{END WHILE}", kReadAndListed},
    {0xFC12, "{FOR}", kReadAndListed},
    {0xFC13, "{FOR EACH}", kReadAndListed},
    {0xFC14, "{GO}", kReadAndListed},
    {0xFC15, "{IF}", kReadAndListed},
    {0xFC16, "{LABEL}", kReadAndListed},
    {0xFC17, "{LOOK}", kReadAndListed},
    {0xFC18, "{NEST}", kReadAndListed},
    {0xFC19, "{NEXT}", kReadAndListed},
    {0xFC1A, "{SHELL MACRO}", kReadAndListed},
    {0xFC1B, "{ON CANCEL}", kReadAndListed},
    {0xFC1C, "{ON ERROR}", kReadAndListed},
    {0xFC1D, "{ON NOT FOUND}", kReadAndListed},
    {0xFC1E, "{PAUSE}", kReadAndListed},
    {0xFC1F, "{PROMPT}", kReadAndListed},
    {0xFC20, "{QUIT}", kReadAndListed},
    {0xFC21, "{RESTART}", kReadAndListed},
    {0xFC22, "{RETURN}", kReadAndListed},
    {0xFC23, "{RETURN CANCEL}", kReadAndListed},
    {0xFC24, "{RETURN ERROR}", kReadAndListed},
    {0xFC25, "{RETURN NOT FND}", kReadAndListed},
    {0xFC26, "{SPEED}", kReadAndListed},
    {0xFC27, "{STEP ON}", kReadAndListed},
    {0xFC28, "{TEXT}", kReadAndListed},
    {0xFC29, "{STATE}", kReadAndListed},
    {0xFC2A, "{WAIT}", kReadAndListed},
    {0xFC2B, "{WHILE}", kReadAndListed},
    {0xFC2C, "{Macro Commands}", kReadAndListed},
    {0xFC2D, "{STEP OFF}", kReadAndListed},
    {0xFC2E, "{ORIGINAL KEY}", kReadAndListed},
    {0xFC2F, "{IF EXISTS}", kReadAndListed},
    {0xFC30, "{MENU OFF}", kReadAndListed},
    {0xFC31, "{MENU ON}", kReadAndListed},
    {0xFC32, "{STATUS PROMPT}", kReadAndListed},
    {0xFC33, "{INPUT}", kReadAndListed},
    {0xFC34, "{VARIABLE}", kReadAndListed},
    {0xFC35, "{SYSTEM}", kReadAndListed},
    {0xFC36, "{MID}", kReadAndListed},
    {0xFC37, "{NTOK}", kReadAndListed},
    {0xFC38, "{KTON}", kReadAndListed},
    {0xFC39, "{LEN}", kReadAndListed},
    {0xFC3A, "{~}", kReadAndListed},
    {0xFC3B, "{PAUSE KEY}", kReadAndListed},
    {0xFC3C, "{MACRO CMD 60}", kReadAndListed},
    {0xFC3D, "{OTHERWISE}", kReadAndListed},
    {0xFC3E, "{SHELL ASSIGN}", kReadAndListed},
    {0xFC3F, "{SHELL VARIABLE}", kReadAndListed},
    {0x8000, "{Compose}", kReadAndListed},
    {0x8001, "{^A}", kReadAndListed},
    {0x8002, "{^B}", kReadAndListed},
    {0x8003, "{^C}", kReadAndListed},
    {0x8004, "{^D}", kReadAndListed},
    {0x8005, "{^E}", kReadAndListed},
    {0x8006, "{^F}", kReadAndListed},
    {0x8007, "{^G}", kReadAndListed},
    {0x8008, "{Home}", kReadAndListed},
    {0x8009, "{Tab}", kReadAndListed},
    {0x800A, "{Enter}", kReadAndListed},
    {0x800B, "{Del to EOL}", kReadAndListed},
    {0x800C, "{Del to EOP}", kReadAndListed},
    {0x800D, "{^M}", kReadAndListed},
    {0x800E, "{^N}", kReadAndListed},
    {0x800F, "{^O}", kReadAndListed},
    {0x8010, "{^P}", kReadAndListed},
    {0x8011, "{^Q}", kReadAndListed},
    {0x8012, "{^R}", kReadAndListed},
    {0x8013, "{^S}", kReadAndListed},
    {0x8014, "{^T}", kReadAndListed},
    {0x8015, "{^U}", kReadAndListed},
    {0x8016, "{^V}", kReadAndListed},
    {0x8017, "{Up}", kReadAndListed},
    {0x8018, "{Right}", kReadAndListed},
    {0x8019, "{Left}", kReadAndListed},
    {0x801A, "{Down}", kReadAndListed},
    {0x801B, "{Esc}", kReadAndListed},
    {0x801C, "{^\\}", kReadAndListed},
    {0x801D, "{^]}", kReadAndListed},
    {0x801E, "{Keyboard}", kReadAndListed},
    {0x801F, "{^_}", kReadAndListed},
    {0x8020, "{Cancel}", kReadAndListed},
    {0x8021, "{Search}", kReadAndListed},
    {0x8022, "{Help}", kReadAndListed},
    {0x8023, "{Indent}", kReadAndListed},
    {0x8024, "{List}", kReadAndListed},
    {0x8024, "{List Files}", kReadOnly},
    {0x8025, "{Bold}", kReadAndListed},
    {0x8026, "{Exit}", kReadAndListed},
    {0x8027, "{Underline}", kReadAndListed},
    {0x8028, "{End Field}", kReadAndListed},
    {0x8028, "{Merge R}", kReadOnly},
    {0x8029, "{Save}", kReadAndListed},
    {0x802A, "{F11}", kReadAndListed},
    {0x802B, "{F12}", kReadAndListed},
    {0x802C, "{Setup}", kReadAndListed},
    {0x802D, "{Search Left}", kReadAndListed},
    {0x802E, "{Switch}", kReadAndListed},
    {0x802F, "{L/R Indent}", kReadAndListed},
    {0x8030, "{Date/Outline}", kReadAndListed},
    {0x8031, "{Center}", kReadAndListed},
    {0x8032, "{Print}", kReadAndListed},
    {0x8033, "{Format}", kReadAndListed},
    {0x8034, "{Merge Codes}", kReadAndListed},
    {0x8035, "{Retrieve}", kReadAndListed},
    {0x8036, "{Shft F11}", kReadAndListed},
    {0x8037, "{Shft F12}", kReadAndListed},
    {0x8038, "{Thesaurus}", kReadAndListed},
    {0x8039, "{Replace}", kReadAndListed},
    {0x803A, "{Reveal Codes}", kReadAndListed},
    {0x803B, "{Block}", kReadAndListed},
    {0x803C, "{Mark Text}", kReadAndListed},
    {0x803D, "{Flush Right}", kReadAndListed},
    {0x803E, "{Columns/Tables}", kReadAndListed},
    {0x803E, "{Math/Columns}", kReadOnly},
    {0x803F, "{Style}", kReadAndListed},
    {0x8040, "{Graphics}", kReadAndListed},
    {0x8041, "{Macro}", kReadAndListed},
    {0x8042, "{Alt F11}", kReadAndListed},
    {0x8043, "{ALT F12}", kReadAndListed},
    {0x8044, "{Shell}", kReadAndListed},
    {0x8045, "{Spell}", kReadAndListed},
    {0x8046, "{Screen}", kReadAndListed},
    {0x8047, "{Move}", kReadAndListed},
    {0x8048, "{Text In/Out}", kReadAndListed},
    {0x8049, "{Tab Align}", kReadAndListed},
    {0x804A, "{Footnote}", kReadAndListed},
    {0x804B, "{Font}", kReadAndListed},
    {0x804C, "{Merge/Sort}", kReadAndListed},
    {0x804D, "{Macro Define}", kReadAndListed},
    {0x804E, "{Ctrl F11}", kReadAndListed},
    {0x804F, "{Ctrl F12}", kReadAndListed},
    {0x8050, "{Backspace}", kReadAndListed},
    {0x8051, "{Del}", kReadAndListed},
    {0x8052, "{Del Word}", kReadAndListed},
    {0x8053, "{Word Right}", kReadAndListed},
    {0x8054, "{Word Left}", kReadAndListed},
    {0x8055, "{End}", kReadAndListed},
    {0x8056, "{Home-Home-Left}", kReadAndListed},
    {0x8057, "{INVALID}", kReadAndListed},
    {0x8058, "{Goto}", kReadAndListed},
    {0x8059, "{Page Up}", kReadAndListed},
    {0x805A, "{Page Down}", kReadAndListed},
    {0x805B, "{Screen Down}", kReadAndListed},
    {0x805C, "{Screen Up}", kReadAndListed},
    {0x805D, "{Typeover}", kReadAndListed},
    {0x805E, "{Left Mar Rel}", kReadAndListed},
    {0x805F, "{HPg}", kReadAndListed},
    {0x8060, "{SHy}", kReadAndListed},
    {0x8061, "{-}", kReadAndListed},
    {0x8062, "{ }", kReadAndListed},
    {0x8063, "{Para Up}", kReadAndListed},
    {0x8064, "{Para Down}", kReadAndListed},
    {0x8065, "{Item Left}", kReadAndListed},
    {0x8066, "{Item Right}", kReadAndListed},
    {0x8067, "{Item Up}", kReadAndListed},
    {0x8068, "{Item Down}", kReadAndListed},
    {0x8069, "{Alt Home}", kReadAndListed},
    {0x806A, "{Del Word (Row)}", kReadAndListed},
    {0x806B, "{Menu Bar}", kReadAndListed},
    {0x806C, "{Block Append}", kReadAndListed},
    {0x806D, "{Block Move}", kReadAndListed},
    {0x806E, "{Block Copy}", kReadAndListed},
    {0xFF00, "{VAR 0}", kReadOnly},
    {0xFF01, "{VAR 1}", kReadOnly},
    {0xFF02, "{VAR 2}", kReadOnly},
    {0xFF03, "{VAR 3}", kReadOnly},
    {0xFF04, "{VAR 4}", kReadOnly},
    {0xFF05, "{VAR 5}", kReadOnly},
    {0xFF06, "{VAR 6}", kReadOnly},
    {0xFF07, "{VAR 7}", kReadOnly},
    {0xFF08, "{VAR 8}", kReadOnly},
    {0xFF09, "{VAR 9}", kReadOnly},
};

// The openings of the numbered forms, "{KEY MACRO " n "}": UNL lists the
// words without a name of their own with them, and KL reads the first three
// (folded) as well.
inline constexpr std::string_view kMacroCommandOpening = "{MACRO CMD ";
// The space at the end belongs to the opening, so the number follows directly. It is spelled in
// capitals because input is folded to A - Z before it is read; a small letter here would never
// match.
inline constexpr std::string_view kKeyCommandOpening = "{KEY CMD ";
// Shares its first five characters with kKeyCommandOpening, so a reader has to compare the whole
// opening before it takes the number.
inline constexpr std::string_view kKeyMacroOpening = "{KEY MACRO ";
// The ten variable entries of the catalogue spell out this opening, a digit and a closing brace,
// as in {VAR 7} for 0xFF07, and the catalogue test compares the two. Changing one means changing
// the other. The space at the end also keeps it apart from the command {VARIABLE}.
inline constexpr std::string_view kVariableOpening = "{VAR ";
// Not enough by itself to recognise a word of the Alt class: the key names {Alt F11}, {ALT F12}
// and {Alt Home} begin the same way once folded.
inline constexpr std::string_view kAltOpening = "{ALT ";

// Tests for the one use that rules reading out, so {List Files} passes and the {INVALID} of 0xFC00
// does not. A further value added to NameUse would pass both this test and IsListed until they are
// changed.
constexpr bool IsRead(const CatalogueName& n) { return n.use != kListedOnly; }
// Drops aliases and the named variables. What remains has one name per word, which lets a table
// from word to name be filled without conflicts.
constexpr bool IsListed(const CatalogueName& n) { return n.use != kReadOnly; }

// How many names of the catalogue pass the test.
template <typename Test>
constexpr size_t CountNames(Test test) {
  // Walks the whole array and can run at compile time, so the result can size another array. The
  // cast is there because count_if returns a signed count. IsRead gives 187 of the 188 entries and
  // IsListed gives 175.
  return size_t(std::count_if(std::begin(kNameCatalogue), std::end(kNameCatalogue), test));
}

// How many names of the class UNL lists.
constexpr size_t CountListed(uint8_t wordClass) {
  // The class is captured by value and compared with the high byte. Class 0xFC gives 64 and class
  // 0x80 gives 111; without the IsListed test the three aliases would raise the latter to 114.
  // Class 0xFF gives 0, since its entries are kReadOnly.
  return CountNames(
      [=](const CatalogueName& n) { return IsListed(n) && HighByte(n.word) == wordClass; });
}

}  // namespace macro
