#pragma once
// Drawing on the file form (the frame, the fields, the instruction block)
// and the small helpers the selection states share.
#include <string>
#include <string_view>

namespace dos {

struct FrontEnd;

// Field places on the form.
constexpr int kSourceRow = 6, kNameRow = 8, kNameColumn = 18, kNameWidth = 58;
constexpr int kDirectoryColumn = 28, kDirectoryWidth = 49;

// The frame, labels, separators and help line.
void DrawFileForm(FrontEnd& fe);
// Clears rows 10 to 13 and writes lines (rows 10 to 13, caret highlighting).
void WriteInstructions(FrontEnd& fe, const std::string_view (&lines)[4]);
void DrawHelpLine(FrontEnd& fe);

// What a field of width shows for name: the name padded with blanks, or, when
// it is longer, kLongNameMark and its last width - 1 characters, as the edit
// loop shows it.
std::string FieldText(const std::string& name, int width);
// Shows name in the field at (row, column) in the screen colour.
void ShowField(FrontEnd& fe, const std::string& name, int row, int column, int width);
// The keys that end the edit of the source field (Enter, Down, Esc) and of
// the destination fields (Enter, Esc, Up).
bool EndsSourceEdit(int key);
bool EndsNameEdit(int key);

// The existence test: a regular file matches fileSpec (wildcards allowed).
bool FileExists(FrontEnd& fe, const std::string& fileSpec);

// Shows text in a box of width and returns the key.
int Ask(FrontEnd& fe, const std::string& text, int width);

}  // namespace dos
