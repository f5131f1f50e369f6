// The boxes of both programs around names of every length: where the frame
// stands, where the text starts, and that every character of the message is
// on screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "dos/keyloom.h"
#include "dos/unloom.h"
#include "tests/support/drawn_box.h"
#include "tests/support/form_rig.h"

namespace programs {
namespace {

using namespace testing_support;

enum class Box { kRefusal, kOverwrite, kNotFound, kPerFile, kBadFileName };

struct Case {
  bool unl;
  Box box;
  int nameLength;  // of the name in the message, C:\TMP\KL...\<folder>\LONGNAME1.EXT
  int left, right;  // the frame's columns
};

// The name of nameLength characters, its folder made.
std::string MakeName(FormRig& rig, const Case& c, const std::string& fileName) {
  const int folderLength = c.nameLength - int(rig.dir.Dos().size() + fileName.size()) - 2;
  const std::string folder(size_t(std::max(folderLength, 1)), 'r');
  std::filesystem::create_directory(rig.dir.path() + "/" + folder);
  const std::string name = rig.dir.Dos() + "\\" + std::string(folder.size(), 'R') + "\\" + fileName;
  EXPECT_EQ(int(name.size()), c.nameLength);
  return folder;
}

// Runs the program until its first box and reads that box back.
void RunToTheBox(const Case& c) {
  SCOPED_TRACE(testing::Message() << (c.unl ? "unl" : "kl") << " box " << int(c.box)
                                  << ", name of " << c.nameLength);
  FormRig rig(c.unl ? kUnloomTexts : kKeyloomTexts, "");
  const std::string source = c.unl ? "LONGNAME1.WPM" : "LONGNAME1.TXT";
  const std::string output = c.unl ? "LONGNAME1.TXT" : "LONGNAME1.WPM";
  const bool named = c.box == Box::kOverwrite || c.box == Box::kPerFile;
  const std::string folder =
      c.box == Box::kBadFileName ? "" : MakeName(rig, c, named ? output : source);
  const std::string path = rig.dir.Dos() + "\\" + folder + "\\";
  std::string tail;
  switch (c.box) {
    case Box::kRefusal:  // neither a document for KL nor a macro for UNL
      rig.dir.Write(folder + "/" + source, std::string("\xFFWPC\x10\0\0\0\x02\x02 neither", 18));
      tail = path + source;
      break;
    case Box::kOverwrite:
      rig.dir.Write(folder + "/" + source, "s");
      rig.dir.Write(folder + "/" + output, "old");
      tail = "/P " + path + source;
      break;
    case Box::kNotFound:
      tail = path + source;
      break;
    case Box::kPerFile:
      rig.dir.Write(folder + "/" + source, "s");
      rig.dir.Write(folder + "/" + output, "old");
      tail = "/V " + path + "*" + source.substr(source.size() - 4);
      break;
    case Box::kBadFileName:
      tail = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234+";
      break;
  }
  rig.keys.Type(kSnap);
  rig.RunProgram(c.unl ? RunUnloom : RunKeyloom, tail);
  ASSERT_FALSE(rig.keys.snapshots.empty());
  ASSERT_FALSE(rig.presenter.boxes.empty());
  const std::string& message = rig.presenter.boxes[0];
  DrawnBox box = ReadBox(rig.keys.snapshots[0]);
  EXPECT_TRUE(box.frameWhole);
  EXPECT_EQ(box.left, c.left);
  EXPECT_EQ(box.right, c.right);
  EXPECT_EQ(box.text, ShownCharacters(message));
  const std::string& firstLine = rig.keys.snapshots[0][size_t(box.top + 1)];
  EXPECT_EQ(firstLine[size_t(box.left)], ' ');  // the text starts at l + 2
  EXPECT_EQ(firstLine[size_t(box.left + 1)], ShownCharacters(message)[0]);
}

// A text area of width w gives a box of e = w + 4 columns from l = 40 - e / 2;
// the last line of a wrap may fill the column beside the border. The lengths
// stand on both sides of each length where that happens.
TEST(MessageBoxes, KeepTheirWidthWhereTheTextFits) {
  const Case cases[] = {
      // Refusals, width 60: columns 8 to 71 for every length.
      {false, Box::kRefusal, 39, 8, 71}, {false, Box::kRefusal, 40, 8, 71},
      {false, Box::kRefusal, 43, 8, 71}, {false, Box::kRefusal, 44, 8, 71},
      {false, Box::kRefusal, 51, 8, 71}, {false, Box::kRefusal, 52, 8, 71},
      {false, Box::kRefusal, 55, 8, 71}, {false, Box::kRefusal, 56, 8, 71},
      {true, Box::kRefusal, 43, 8, 71},  {true, Box::kRefusal, 44, 8, 71},
      {true, Box::kRefusal, 48, 8, 71},  {true, Box::kRefusal, 49, 8, 71},
      {true, Box::kRefusal, 55, 8, 71},  {true, Box::kRefusal, 56, 8, 71},
      {true, Box::kRefusal, 60, 8, 71},  {true, Box::kRefusal, 61, 8, 71},
      // Overwrite questions: width length + 32 below 43 characters, else + 4.
      {false, Box::kOverwrite, 36, 4, 75}, {false, Box::kOverwrite, 37, 4, 76},
      {false, Box::kOverwrite, 38, 3, 76},
      {true, Box::kOverwrite, 68, 2, 77}, {true, Box::kOverwrite, 69, 2, 78},
      {true, Box::kOverwrite, 70, 1, 78},
      // Not found: width length + 2.
      {false, Box::kNotFound, 70, 2, 77}, {false, Box::kNotFound, 71, 2, 78},
      {false, Box::kNotFound, 72, 1, 78},
      {true, Box::kNotFound, 69, 3, 77}, {true, Box::kNotFound, 70, 2, 77},
      {true, Box::kNotFound, 71, 2, 78},
  };
  for (const Case& c : cases) RunToTheBox(c);
}

// A name too long for its line stands alone on one and widens the box as far
// as it needs; the rest of the message is wrapped after it.
TEST(MessageBoxes, ALongNameHidesNothing) {
  const Case cases[] = {
      {false, Box::kPerFile, 70, 4, 76},   // the /V question in a folder of 40 letters
      {true, Box::kPerFile, 62, 8, 72},
      {false, Box::kRefusal, 72, 3, 77},
      {true, Box::kRefusal, 62, 8, 72},
      {false, Box::kBadFileName, 31, 23, 56},  // 31 characters fill a width of 30
      {true, Box::kBadFileName, 31, 23, 56},
  };
  for (const Case& c : cases) RunToTheBox(c);
}

}  // namespace
}  // namespace programs
