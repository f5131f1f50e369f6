#include "macro/commands.h"

#include <array>

namespace macro {
namespace {

using S = ArgumentShape;
using K = BlockKind;
using R = BlockRole;
using L = LabelRole;

constexpr std::array<CommandInfo, kLastCommand - kFirstCommand + 1> kCommands = {{
    {0xFC01, "{ASSIGN}", S::kFixed, 2, K::kNone, R::kNone, L::kNone, true, "{ASSIGN}var~expr~"},
    {0xFC02, "{BELL}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{BELL}"},
    {0xFC03, "{BREAK}", S::kFixed, 0, K::kNone, R::kLeaves, L::kNone, false,
     "{BREAK} leaves the innermost block"},
    {0xFC04, "{CALL}", S::kFixed, 1, K::kNone, R::kNone, L::kRefers, true, "{CALL}label~"},
    {0xFC05, "{CANCEL OFF}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{CANCEL OFF}"},
    {0xFC06, "{CANCEL ON}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{CANCEL ON}"},
    {0xFC07, "{CASE}", S::kList, 1, K::kNone, R::kNone, L::kRefersInList, true,
     "{CASE}expr~value~label~ ... {OTHERWISE}~label~~"},
    {0xFC08, "{CASE CALL}", S::kList, 1, K::kNone, R::kNone, L::kRefersInList, true,
     "{CASE CALL}expr~value~label~ ... {OTHERWISE}~label~~"},
    {0xFC09, "{CHAIN}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{CHAIN}macro~"},
    {0xFC0A, "{CHAR}", S::kFixed, 2, K::kNone, R::kNone, L::kNone, true, "{CHAR}var~message~"},
    {0xFC0B, "{;}", S::kText, 1, K::kNone, R::kNone, L::kNone, true,
     "{;}comment stored in the macro~"},
    {0xFC0C, "{DISPLAY OFF}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{DISPLAY OFF}"},
    {0xFC0D, "{DISPLAY ON}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{DISPLAY ON}"},
    {0xFC0E, "{ELSE}", S::kFixed, 0, K::kIf, R::kMiddle, L::kNone, true,
     "{IF}expr~ ... {ELSE} ... {END IF}"},
    {0xFC0F, "{END FOR}", S::kFixed, 0, K::kFor, R::kCloses, L::kNone, true,
     "{FOR}var~start~stop~step~ ... {END FOR}"},
    {0xFC10, "{END IF}", S::kFixed, 0, K::kIf, R::kCloses, L::kNone, true,
     "{IF}expr~ ... {END IF}"},
    {0xFC11, "{END WHILE}", S::kFixed, 0, K::kWhile, R::kCloses, L::kNone, true,
     "{WHILE}expr~ ... {END WHILE}"},
    {0xFC12, "{FOR}", S::kFixed, 4, K::kFor, R::kOpens, L::kNone, true,
     "{FOR}var~start~stop~step~ ... {END FOR}"},
    {0xFC13, "{FOR EACH}", S::kList, 1, K::kFor, R::kOpens, L::kNone, true,
     "{FOR EACH}var~expr~ ... ~ ... {END FOR}"},
    {0xFC14, "{GO}", S::kFixed, 1, K::kNone, R::kNone, L::kRefers, true, "{GO}label~"},
    {0xFC15, "{IF}", S::kFixed, 1, K::kIf, R::kOpens, L::kNone, true,
     "{IF}expr~ ... [{ELSE} ...] {END IF}"},
    {0xFC16, "{LABEL}", S::kFixed, 1, K::kNone, R::kNone, L::kDefines, true, "{LABEL}name~"},
    {0xFC17, "{LOOK}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{LOOK}var~"},
    {0xFC18, "{NEST}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{NEST}macro~"},
    {0xFC19, "{NEXT}", S::kFixed, 0, K::kNone, R::kLeaves, L::kNone, false,
     "{NEXT} starts the next pass of the innermost loop"},
    {0xFC1A, "{SHELL MACRO}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{SHELL MACRO}macro~"},
    {0xFC1B, "{ON CANCEL}", S::kAction, 1, K::kNone, R::kNone, L::kNone, true,
     "{ON CANCEL}action~"},
    {0xFC1C, "{ON ERROR}", S::kAction, 1, K::kNone, R::kNone, L::kNone, true, "{ON ERROR}action~"},
    {0xFC1D, "{ON NOT FOUND}", S::kAction, 1, K::kNone, R::kNone, L::kNone, true,
     "{ON NOT FOUND}action~"},
    {0xFC1E, "{PAUSE}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{PAUSE}"},
    {0xFC1F, "{PROMPT}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{PROMPT}message~"},
    {0xFC20, "{QUIT}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{QUIT}"},
    {0xFC21, "{RESTART}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{RESTART}"},
    {0xFC22, "{RETURN}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{RETURN}"},
    {0xFC23, "{RETURN CANCEL}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true,
     "{RETURN CANCEL}"},
    {0xFC24, "{RETURN ERROR}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{RETURN ERROR}"},
    {0xFC25, "{RETURN NOT FND}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true,
     "{RETURN NOT FND}"},
    {0xFC26, "{SPEED}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{SPEED}hundredths~"},
    {0xFC27, "{STEP ON}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{STEP ON}"},
    {0xFC28, "{TEXT}", S::kFixed, 2, K::kNone, R::kNone, L::kNone, true, "{TEXT}var~message~"},
    {0xFC29, "{STATE}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true,
     "{STATE} the editing state, in an expression"},
    {0xFC2A, "{WAIT}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{WAIT}tenths~"},
    {0xFC2B, "{WHILE}", S::kFixed, 1, K::kWhile, R::kOpens, L::kNone, true,
     "{WHILE}expr~ ... {END WHILE}"},
    {0xFC2C, "{MACRO COMMANDS}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true,
     "{MACRO COMMANDS} the key that lists the commands"},
    {0xFC2D, "{STEP OFF}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{STEP OFF}"},
    {0xFC2E, "{ORIGINAL KEY}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{ORIGINAL KEY}"},
    {0xFC2F, "{IF EXISTS}", S::kFixed, 1, K::kIf, R::kOpens, L::kNone, true,
     "{IF EXISTS}var~ ... [{ELSE} ...] {END IF}"},
    {0xFC30, "{MENU OFF}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{MENU OFF}"},
    {0xFC31, "{MENU ON}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true, "{MENU ON}"},
    {0xFC32, "{STATUS PROMPT}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{STATUS PROMPT}message~"},
    {0xFC33, "{INPUT}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{INPUT}message~"},
    {0xFC34, "{VARIABLE}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{VARIABLE}var~ the variable's value"},
    {0xFC35, "{SYSTEM}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{SYSTEM}sysvar~ a system variable's value"},
    {0xFC36, "{MID}", S::kFixed, 3, K::kNone, R::kNone, L::kNone, true,
     "{MID}var~offset~count~ part of a variable"},
    {0xFC37, "{NTOK}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{NTOK}number~ the key of a number"},
    {0xFC38, "{KTON}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{KTON}key~ the number of a key"},
    {0xFC39, "{LEN}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{LEN}var~ the length of a variable"},
    {0xFC3A, "{~}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true,
     "{~} a tilde that ends no argument"},
    {0xFC3B, "{PAUSE KEY}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true, "{PAUSE KEY}key~"},
    {0xFC3C, "", S::kFixed, 0, K::kNone, R::kNone, L::kNone, false, ""},
    {0xFC3D, "{OTHERWISE}", S::kFixed, 0, K::kNone, R::kNone, L::kNone, true,
     "{OTHERWISE} the default value of a {CASE} list"},
    {0xFC3E, "{SHELL ASSIGN}", S::kFixed, 2, K::kNone, R::kNone, L::kNone, true,
     "{SHELL ASSIGN}var~expr~"},
    {0xFC3F, "{SHELL VARIABLE}", S::kFixed, 1, K::kNone, R::kNone, L::kNone, true,
     "{SHELL VARIABLE}var~ a shell variable's value"},
}};

constexpr bool InWordOrder() {
  for (size_t i = 0; i < kCommands.size(); ++i)
    if (kCommands[i].word != kFirstCommand + i) return false;
  return true;
}
static_assert(InWordOrder());

}  // namespace

std::span<const CommandInfo> Commands() { return kCommands; }

std::string_view OpenerName(BlockKind kind) {
  switch (kind) {
    case BlockKind::kIf: return "{IF}";
    case BlockKind::kWhile: return "{WHILE}";
    case BlockKind::kFor: return "{FOR}";
    case BlockKind::kNone: break;
  }
  return "";
}

std::string_view CloserName(BlockKind kind) {
  switch (kind) {
    case BlockKind::kIf: return "{END IF}";
    case BlockKind::kWhile: return "{END WHILE}";
    case BlockKind::kFor: return "{END FOR}";
    case BlockKind::kNone: break;
  }
  return "";
}

}  // namespace macro
