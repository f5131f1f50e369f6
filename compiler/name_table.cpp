#include "compiler/name_table.h"

namespace compiler {

using macro::Word;

constexpr NamedCode kNamedCodes[kNamedCodeCount] = {
    {"{ASSIGN}", 0xFC01},
    {"{BELL}", 0xFC02},
    {"{BREAK}", 0xFC03},
    {"{CALL}", 0xFC04},
    {"{CANCEL OFF}", 0xFC05},
    {"{CANCEL ON}", 0xFC06},
    {"{CASE}", 0xFC07},
    {"{CASE CALL}", 0xFC08},
    {"{CHAIN}", 0xFC09},
    {"{CHAR}", 0xFC0A},
    {"{;}", 0xFC0B},
    {"{DISPLAY OFF}", 0xFC0C},
    {"{DISPLAY ON}", 0xFC0D},
    {"{ELSE}", 0xFC0E},
    {"{END FOR}", 0xFC0F},
    {"{END IF}", 0xFC10},
    {"{END WHILE}", 0xFC11},
    {"{FOR}", 0xFC12},
    {"{FOR EACH}", 0xFC13},
    {"{GO}", 0xFC14},
    {"{IF}", 0xFC15},
    {"{LABEL}", 0xFC16},
    {"{LOOK}", 0xFC17},
    {"{NEST}", 0xFC18},
    {"{NEXT}", 0xFC19},
    {"{SHELL MACRO}", 0xFC1A},
    {"{ON CANCEL}", 0xFC1B},
    {"{ON ERROR}", 0xFC1C},
    {"{ON NOT FOUND}", 0xFC1D},
    {"{PAUSE}", 0xFC1E},
    {"{PROMPT}", 0xFC1F},
    {"{QUIT}", 0xFC20},
    {"{RESTART}", 0xFC21},
    {"{RETURN}", 0xFC22},
    {"{RETURN CANCEL}", 0xFC23},
    {"{RETURN ERROR}", 0xFC24},
    {"{RETURN NOT FND}", 0xFC25},
    {"{SPEED}", 0xFC26},
    {"{STEP ON}", 0xFC27},
    {"{TEXT}", 0xFC28},
    {"{STATE}", 0xFC29},
    {"{WAIT}", 0xFC2A},
    {"{WHILE}", 0xFC2B},
    {"{MACRO COMMANDS}", 0xFC2C},
    {"{STEP OFF}", 0xFC2D},
    {"{ORIGINAL KEY}", 0xFC2E},
    {"{IF EXISTS}", 0xFC2F},
    {"{MENU OFF}", 0xFC30},
    {"{MENU ON}", 0xFC31},
    {"{STATUS PROMPT}", 0xFC32},
    {"{INPUT}", 0xFC33},
    {"{VARIABLE}", 0xFC34},
    {"{SYSTEM}", 0xFC35},
    {"{MID}", 0xFC36},
    {"{NTOK}", 0xFC37},
    {"{KTON}", 0xFC38},
    {"{LEN}", 0xFC39},
    {"{~}", 0xFC3A},
    {"{PAUSE KEY}", 0xFC3B},
    {"{MACRO CMD 60}", 0xFC3C},
    {"{OTHERWISE}", 0xFC3D},
    {"{SHELL ASSIGN}", 0xFC3E},
    {"{SHELL VARIABLE}", 0xFC3F},
    {"{COMPOSE}", 0x8000},
    {"{^A}", 0x8001},
    {"{^B}", 0x8002},
    {"{^C}", 0x8003},
    {"{^D}", 0x8004},
    {"{^E}", 0x8005},
    {"{^F}", 0x8006},
    {"{^G}", 0x8007},
    {"{HOME}", 0x8008},
    {"{TAB}", 0x8009},
    {"{ENTER}", 0x800A},
    {"{DEL TO EOL}", 0x800B},
    {"{DEL TO EOP}", 0x800C},
    {"{^M}", 0x800D},
    {"{^N}", 0x800E},
    {"{^O}", 0x800F},
    {"{^P}", 0x8010},
    {"{^Q}", 0x8011},
    {"{^R}", 0x8012},
    {"{^S}", 0x8013},
    {"{^T}", 0x8014},
    {"{^U}", 0x8015},
    {"{^V}", 0x8016},
    {"{UP}", 0x8017},
    {"{RIGHT}", 0x8018},
    {"{LEFT}", 0x8019},
    {"{DOWN}", 0x801A},
    {"{ESC}", 0x801B},
    {"{^\\}", 0x801C},
    {"{^]}", 0x801D},
    {"{KEYBOARD}", 0x801E},
    {"{^_}", 0x801F},
    {"{CANCEL}", 0x8020},
    {"{SEARCH}", 0x8021},
    {"{HELP}", 0x8022},
    {"{INDENT}", 0x8023},
    {"{LIST}", 0x8024},
    {"{LIST FILES}", 0x8024},
    {"{BOLD}", 0x8025},
    {"{EXIT}", 0x8026},
    {"{UNDERLINE}", 0x8027},
    {"{END FIELD}", 0x8028},
    {"{MERGE R}", 0x8028},
    {"{SAVE}", 0x8029},
    {"{F11}", 0x802A},
    {"{F12}", 0x802B},
    {"{SETUP}", 0x802C},
    {"{SEARCH LEFT}", 0x802D},
    {"{SWITCH}", 0x802E},
    {"{L/R INDENT}", 0x802F},
    {"{DATE/OUTLINE}", 0x8030},
    {"{CENTER}", 0x8031},
    {"{PRINT}", 0x8032},
    {"{FORMAT}", 0x8033},
    {"{MERGE CODES}", 0x8034},
    {"{RETRIEVE}", 0x8035},
    {"{SHFT F11}", 0x8036},
    {"{SHFT F12}", 0x8037},
    {"{THESAURUS}", 0x8038},
    {"{REPLACE}", 0x8039},
    {"{REVEAL CODES}", 0x803A},
    {"{BLOCK}", 0x803B},
    {"{MARK TEXT}", 0x803C},
    {"{FLUSH RIGHT}", 0x803D},
    {"{COLUMNS/TABLES}", 0x803E},
    {"{MATH/COLUMNS}", 0x803E},
    {"{STYLE}", 0x803F},
    {"{GRAPHICS}", 0x8040},
    {"{MACRO}", 0x8041},
    {"{ALT F11}", 0x8042},
    {"{ALT F12}", 0x8043},
    {"{SHELL}", 0x8044},
    {"{SPELL}", 0x8045},
    {"{SCREEN}", 0x8046},
    {"{MOVE}", 0x8047},
    {"{TEXT IN/OUT}", 0x8048},
    {"{TAB ALIGN}", 0x8049},
    {"{FOOTNOTE}", 0x804A},
    {"{FONT}", 0x804B},
    {"{MERGE/SORT}", 0x804C},
    {"{MACRO DEFINE}", 0x804D},
    {"{CTRL F11}", 0x804E},
    {"{CTRL F12}", 0x804F},
    {"{BACKSPACE}", 0x8050},
    {"{DEL}", 0x8051},
    {"{DEL WORD}", 0x8052},
    {"{WORD RIGHT}", 0x8053},
    {"{WORD LEFT}", 0x8054},
    {"{END}", 0x8055},
    {"{HOME-HOME-LEFT}", 0x8056},
    {"{INVALID}", 0x8057},
    {"{GOTO}", 0x8058},
    {"{PAGE UP}", 0x8059},
    {"{PAGE DOWN}", 0x805A},
    {"{SCREEN DOWN}", 0x805B},
    {"{SCREEN UP}", 0x805C},
    {"{TYPEOVER}", 0x805D},
    {"{LEFT MAR REL}", 0x805E},
    {"{HPG}", 0x805F},
    {"{SHY}", 0x8060},
    {"{-}", 0x8061},
    {"{ }", 0x8062},
    {"{PARA UP}", 0x8063},
    {"{PARA DOWN}", 0x8064},
    {"{ITEM LEFT}", 0x8065},
    {"{ITEM RIGHT}", 0x8066},
    {"{ITEM UP}", 0x8067},
    {"{ITEM DOWN}", 0x8068},
    {"{ALT HOME}", 0x8069},
    {"{DEL WORD (ROW)}", 0x806A},
    {"{MENU BAR}", 0x806B},
    {"{BLOCK APPEND}", 0x806C},
    {"{BLOCK MOVE}", 0x806D},
    {"{BLOCK COPY}", 0x806E},
    {"{VAR 0}", 0xFF00},
    {"{VAR 1}", 0xFF01},
    {"{VAR 2}", 0xFF02},
    {"{VAR 3}", 0xFF03},
    {"{VAR 4}", 0xFF04},
    {"{VAR 5}", 0xFF05},
    {"{VAR 6}", 0xFF06},
    {"{VAR 7}", 0xFF07},
    {"{VAR 8}", 0xFF08},
    {"{VAR 9}", 0xFF09},
};

namespace {

// The key of a name: its bytes between the braces as NameHead and NameTail
// read them from the folded token.
constexpr NameKey KeyOf(std::string_view name, Word word) {
  std::string_view token = name.substr(1, name.size() - 2);
  auto read8 = [&](size_t from) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8 && from + i < token.size(); ++i)
      v |= uint64_t(uint8_t(token[from + i])) << (8 * i);
    return v;
  };
  const size_t k = token.size();
  return {read8(0), k > 8 ? read8(k - 8) : 0, uint8_t(k), word};
}

struct PerfectHash {
  uint64_t seed = 0;
  std::array<NameKey, kNamedCodeCount + 1> keys{};
  std::array<uint8_t, kNameSlotCount> slots{};
};

// Pseudo-random odd multipliers to try.
constexpr uint64_t Multiplier(uint64_t attempt) {
  uint64_t z = attempt * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return (z ^ (z >> 31)) | 1;
}

// The first multiplier that gives every name a slot of its own. With 187
// names in 4096 slots about one multiplier in fifty does; the search runs
// while the program is compiled.
consteval PerfectHash FindPerfectHash() {
  PerfectHash hash;
  for (size_t i = 0; i < kNamedCodeCount; ++i)
    hash.keys[i] = KeyOf(kNamedCodes[i].name, kNamedCodes[i].word);
  for (uint64_t attempt = 1; attempt < 1000; ++attempt) {
    hash.seed = Multiplier(attempt);
    hash.slots.fill(kNoName);
    bool clash = false;
    for (size_t i = 0; i < kNamedCodeCount && !clash; ++i) {
      const NameKey& key = hash.keys[i];
      uint8_t& slot = hash.slots[NameSlot(key.head, key.tail, hash.seed)];
      clash = slot != kNoName;
      slot = uint8_t(i);
    }
    if (!clash) return hash;
  }
  throw "no perfect hash for the name table";
}

constexpr PerfectHash kPerfectHash = FindPerfectHash();

}  // namespace

const uint64_t kNameSeed = kPerfectHash.seed;
const std::array<NameKey, kNamedCodeCount + 1> kNameKeys = kPerfectHash.keys;
const std::array<uint8_t, kNameSlotCount> kNameSlots = kPerfectHash.slots;

std::optional<Word> LookUpName(const uint8_t* token, size_t length) {
  if (length == 0 || length > kLongestName) return std::nullopt;  // "{}" is no name
  uint8_t padded[16] = {};
  for (size_t i = 0; i < length; ++i) padded[i] = token[i];
  return LookUpFoldedToken(padded, length);
}

}  // namespace compiler
