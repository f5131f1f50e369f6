/*
 * Checks the farewell screen cell by cell for two sets of program texts, in colour and in
 * monochrome, with and without the FINISHED block. The screen of a fresh machine is filled with
 * marker text, ShowFarewell draws over it, and rows and attributes are compared with what the
 * texts and the palette call for. CellAt counts rows and columns from 1, while RowText gives a
 * string indexed from 0, so column n is found at index n - 1.
 */
#include "dos/help.h"

#include <gtest/gtest.h>

#include "dos/front_end.h"
#include "tests/support/no_hooks.h"
#include "tests/support/test_machine.h"

namespace dos {
namespace {

using testing_support::NoHooks;

const ProgramTexts kKeyloomLike = {.productName = "Keyloom",
                                   .goodbyeColumn = 24,
                                   .thankYouLine = "THANK YOU FOR USING THE KEYLOOM",
                                   .thankYouColumn = 21,
                                   .helpContact = "Help: man kl or kl --help"};
const ProgramTexts kUnloomLike = {.productName = "Unloom",
                                  .goodbyeColumn = 23,
                                  .thankYouLine = "THANK YOU FOR USING THE UNLOOM",
                                  .thankYouColumn = 20,
                                  .helpContact = "Help: man unl or unl --help"};

// The farewell screen drawn over a screen full of other text, cell by cell.
TEST(Farewell, CellByCellInBothPalettesAndPrograms) {
  // Two texts, two palettes and two finished flags would make eight cases; these four bring every
  // pair of settings together once.
  struct Case {
    const ProgramTexts* texts;
    bool monochrome, finished;
  } cases[] = {{&kKeyloomLike, false, true}, {&kKeyloomLike, true, false},
               {&kUnloomLike, false, false}, {&kUnloomLike, true, true}};
  for (const Case& c : cases) {
    testing_support::TestMachine tm;
    NoHooks hooks;
    FrontEnd fe(tm.machine, *c.texts, hooks);
    fe.palette = c.monochrome ? Palette::Monochrome() : Palette::Colour();
    platform::Screen& s = tm.machine.screen;
    // A dot left on the screen marks a cell whose character was not drawn over, and 0x4E differs
    // from both backgrounds, so a cell missed by the recolouring fails below.
    for (int r = 1; r <= 25; ++r)
      for (int col = 1; col <= 80; ++col) s.CellAt(r, col) = {'.', 0x4E};
    ShowFarewell(fe, c.finished);
    std::string product(c.texts->productName);
    std::string what = product + (c.monochrome ? " mono" : " colour");

    // Every cell takes the background colour but the four text lines.
    uint8_t background = c.monochrome ? 0x0F : 0x1F;
    for (int r = 1; r <= 25; ++r) {
      for (int col = 1; col <= 80; ++col) {
        // These are the 40 columns inside the frame, whose text lines have colours of their own,
        // checked at their first cells further down.
        if (r >= 18 && r <= 21 && col >= 20 && col <= 59) continue;
        ASSERT_EQ(s.CellAt(r, col).attr, background) << what << " " << r << "," << col;
      }
    }

    std::string goodbye = "\x11" "Good-by from the " + product + "\x10";
    EXPECT_EQ(s.RowText(1).substr(size_t(c.texts->goodbyeColumn - 1), goodbye.size()), goodbye) << what;
    EXPECT_EQ(s.RowText(1)[0], '.');
    // 1 + 17 + 1 + 40 + 1 + 19 + 1 makes 80 columns: the frame stands in columns 19 to 60, and
    // columns 1 and 80 keep their dots.
    EXPECT_EQ(s.RowText(17), "." + std::string(17, ' ') + "\xD5" + std::string(40, '\xCD') + "\xB8" +
                                 std::string(19, ' ') + ".") << what;
    EXPECT_EQ(s.RowText(22).substr(18, 42), "\xD4" + std::string(40, '\xCD') + "\xBE") << what;
    EXPECT_EQ(s.RowText(23), "." + std::string(78, ' ') + ".") << what;
    EXPECT_EQ(s.RowText(18).substr(size_t(c.texts->thankYouColumn - 1), c.texts->thankYouLine.size()),
              c.texts->thankYouLine) << what;
    EXPECT_EQ(s.CellAt(18, c.texts->thankYouColumn).attr, c.monochrome ? 0x0F : 0x1A) << what;
    EXPECT_EQ(s.RowText(19).substr(22, std::string(kMakersNotice).size()), kMakersNotice);
    EXPECT_EQ(s.CellAt(19, 23).attr, c.monochrome ? 0x0F : 0x1C) << what;
    EXPECT_EQ(s.RowText(20).substr(29, std::string(kFirstContact).size()), kFirstContact);
    EXPECT_EQ(s.CellAt(20, 30).attr, c.monochrome ? 0x0F : 0x1D) << what;
    EXPECT_EQ(s.RowText(21).substr(26, c.texts->helpContact.size()), c.texts->helpContact);
    EXPECT_EQ(s.CellAt(21, 27).attr, c.monochrome ? 0x0F : 0x1E) << what;
    // Row 24 is recoloured but keeps its characters.
    EXPECT_EQ(s.RowText(24), std::string(80, '.')) << what;

    std::string blank(71, ' ');
    std::string block = "    " + std::string(63, '\xD7') + "    ";
    // 25 + 11 + 27 gives the same 63 columns as the solid rows, and four blanks on both sides make
    // 71.
    std::string finished = "    " + std::string(25, '\xD7') + " FINISHED! " + std::string(27, '\xD7') + "    ";
    EXPECT_EQ(s.RowText(10).substr(4, 71), blank) << what;
    EXPECT_EQ(s.RowText(11).substr(4, 71), c.finished ? block : blank) << what;
    EXPECT_EQ(s.RowText(12).substr(4, 71), c.finished ? finished : blank) << what;
    EXPECT_EQ(s.RowText(13).substr(4, 71), c.finished ? block : blank) << what;
    EXPECT_EQ(s.RowText(14).substr(4, 71), blank) << what;
    EXPECT_EQ(s.RowText(12)[3], '.');
  }
}

}  // namespace
}  // namespace dos
