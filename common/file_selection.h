#pragma once
#include <string>
#include <string_view>

namespace common {

struct FrontEnd;

// Selection status shared with the drivers.
constexpr int kSingle = 0;
constexpr int kBatch = -1;
constexpr int kFinished = 2;

// Names and state of the file form, kept between calls.
struct Selection {
  std::string sourceName;       // full source name
  std::string destinationName;  // full destination name
  int batchCounter = 0;
};

// Hands the driver its next pair: on status 0 or -1 the source is open as
// file 1 with its first block in text and the destination is open as file 2;
// on status 2 nothing is left.
void SelectNextFile(FrontEnd& fe, std::string& text, int& status);

// The name without its extension, followed by extension (".WPM", ".TXT").
std::string DefaultOutputName(const std::string& name, std::string_view extension);

}  // namespace common
