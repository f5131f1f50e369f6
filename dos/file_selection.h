#pragma once
#include <string>
#include <string_view>

#include "dos/machine/dos_names.h"

namespace dos {

struct FrontEnd;

// Selection status shared with the drivers: one pair and the run ends after
// it, one pair of a wildcard run, or nothing left.
enum class SelectionStatus { kSingle = 0, kBatch = -1, kFinished = 2 };

// Names and state of the file form, kept between calls.
struct Selection {
  bool commandLineTaken = false;  // the command-line names have been copied in
  std::string sourceName;         // full source name
  std::string destinationName;    // full destination name
  // Parts of the source and destination names as the name check split them.
  std::string sourceDrive, sourceDirectory, sourceFilePart;
  std::string destinationDrive, destinationDirectoryPart, destinationFilePart;
  std::string destinationDirectory;  // folder of a wildcard run, ends in "\"
  std::string outputPattern;         // outputs of a wildcard run, "*.WPM"
  std::string lastOfferedName;       // no overwrite question for this name
  int batchCounter = 0;              // entries taken in a wildcard run
  platform::DirectorySearch search;  // the entries of a wildcard run
};

// Hands the driver its next pair: on status 0 or -1 the source is open as
// file 1 with its first block in text and the destination is open as file 2;
// on status 2 nothing is left.
void SelectNextFile(FrontEnd& fe, std::string& text, SelectionStatus& status);

// The name without its extension, followed by extension (".WPM", ".TXT").
std::string DefaultOutputName(const std::string& name, std::string_view extension);

}  // namespace dos
