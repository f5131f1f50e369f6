/*
 * Splits a typed file specification into a drive, an absolute directory and a file part, or
 * refuses it with a message box. CheckName works in a fixed order: drive, split at the last
 * backslash, leading dots, directory, file part, and each stage relies on the form the earlier
 * ones left. IsValidPathName tests the characters of both directory and file part, while the
 * platform layer answers what exists. Refusals go through Reject, which passes text and width to
 * the box in fe.box.
 */
#include "dos/name_check.h"

#include <string_view>

#include "dos/front_end.h"
#include "dos/help.h"
#include "dos/machine/dos_names.h"
#include "dos/terminal/keyboard.h"
#include "text/dos_text.h"

namespace dos {
namespace {

// Applied to the directory and to the file part separately, so a joined full name may be longer.
constexpr size_t kMaxPathLength = 64;
constexpr std::string_view kApology = "I am sorry";
constexpr std::string_view kForbidden = "\"/[]|<>+=;,";
constexpr std::string_view kReservedDevices[] = {"CON", "PRN", "AUX"};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// CON, PRN and AUX, alone or before an extension.
bool NamesReservedDevice(const std::string& filePart) {
  // Lets through "CON" and "CON.TXT" but not "CONX"; index 3 is read only when there are four
  // characters or more.
  if (filePart.size() != 3 && (filePart.size() < 4 || filePart[3] != '.')) return false;
  for (std::string_view device : kReservedDevices)
    if (filePart.compare(0, 3, device) == 0) return true;
  return false;
}

std::string WithBackslash(const std::string& dir) {
  return EndsWith(dir, "\\") ? dir : dir + "\\";
}

// Tells the user why fileSpec is refused (Esc there asks whether to quit) and
// gives fileSpec back unchanged.
CheckedName Reject(FrontEnd& fe, const std::string& fileSpec, const std::string& message, int width) {
  fe.box.messageText = message;
  fe.box.boxWidth = width;
  // ConfirmQuit throws platform::ProgramEnd if the user quits, so going on from here means that
  // quitting was declined.
  if (AskBox(fe) == platform::key::kEsc) ConfirmQuit(fe);
  CheckedName rejected;
  rejected.fullName = fileSpec;
  rejected.error = true;
  return rejected;
}

// Messages 2 and 3 widen for a long directory.
int DirectoryBoxWidth(const std::string& directory) {
  // A directory of 45 characters gives a width of 47.
  return directory.size() > 37 ? int(directory.size()) + 2 : 41;
}

}  // namespace

bool IsValidPathName(const std::string& text) {
  if (text.empty() || text.size() > kMaxPathLength) return false;
  bool dotInComponent = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    char before = i > 0 ? text[i - 1] : '\0';
    // The cast keeps characters from 0x80 up acceptable where char is signed; as negative numbers
    // they would count as control characters.
    if (uint8_t(c) <= 0x20 || kForbidden.find(c) != std::string_view::npos) return false;
    if (c == '\\') {
      if (before == '\\') return false;
      dotInComponent = false;
    } else if (c == '.') {
      // Besides a second dot in one component, this refuses "." and ".." wherever they stand,
      // since a dot may not begin a component.
      if (i == 0 || before == '\\' || before == ':' || dotInComponent) return false;
      dotInComponent = true;
    } else if (c == ':') {
      if (i != 1 || !IsLetter(before)) return false;
    }
  }
  char last = text.back();
  return last != ':' && last != '\\';
}

CheckedName CheckName(FrontEnd& fe, const std::string& fileSpec) {
  const std::string sorry(kApology);
  const std::string revise = std::string(fe.texts.keyHintPrefix) + "revise your entry.";
  CheckedName name;
  fe.box.boxRow = 9;

  // The drive.
  std::string rest = fileSpec;
  // The drive's colon is cut off here, so "C:X:" leaves "X:", which later fails as a file name.
  if (fileSpec.size() >= 2 && fileSpec[1] == ':') {
    name.drive = fileSpec.substr(0, 2);
    rest = fileSpec.substr(2);
    if (!platform::DriveExists(name.drive[0]))
      return Reject(fe, fileSpec,
                    sorry + " ^" + name.drive + "^ is not a valid drive designation.  " + revise,
                    30);
  } else {
    name.drive = std::string(1, platform::CurrentDrive()) + ":";
  }

  // Directory and file part.
  size_t slash = rest.rfind('\\');
  // "SUB\INNER" is split into "SUB\" and "INNER" even if INNER is a directory; the last step joins
  // it on again. Bare dots get a backslash so that the replacement below recognises them.
  if (slash != std::string::npos) {
    name.directory = rest.substr(0, slash + 1);
    name.filePart = rest.substr(slash + 1);
  } else if (rest == ".." || rest == ".") {
    name.directory = rest + "\\";
  } else {
    name.filePart = rest;
  }

  // One leading "..\" or ".\" is resolved against the current directory.
  std::string current = "\\" + platform::CurrentDirectory();
  std::string& dir = name.directory;
  // With "\TMP\WORK" as current directory, "..\" becomes "\TMP\"; at the root it stays "\". A
  // second "..\" is left in place and refused by the path test.
  if (dir.starts_with("..\\"))
    dir.replace(0, 3, current.substr(0, current.rfind('\\') + 1));
  else if (dir.starts_with(".\\"))
    dir.replace(0, 2, WithBackslash(current));

  // A directory of one character can only be the root, which needs no test.
  if (dir.size() >= 2) {
    // IsValidPathName refuses a final backslash, so one is taken off; a doubled one stays and is
    // refused.
    if (EndsWith(dir, "\\") && !EndsWith(dir, "\\\\")) dir.pop_back();
    if (!IsValidPathName(dir) || platform::HasWildcard(dir))
      return Reject(fe, fileSpec, sorry + ", ^" + dir + "^ is not an acceptable path name.  " + revise,
                    DirectoryBoxWidth(dir));
    // Done after the character test, so that message quotes the directory without the current one
    // in front.
    if (dir[0] != '\\') dir = WithBackslash(current) + dir;
    if (platform::CountSubdirectories(name.drive + dir, fe.machine.files.Listings()) == 0)
      return Reject(fe, fileSpec,
                    sorry + ", I cannot find the directory ^" + dir + "^ on drive " + name.drive +
                        ".  " + revise,
                    DirectoryBoxWidth(dir));
  } else if (dir.empty()) {
    dir = current;
  }

  if (!name.filePart.empty() &&
      (!IsValidPathName(name.filePart) || NamesReservedDevice(name.filePart)))
    return Reject(fe, fileSpec,
                  sorry + "; ^" + name.filePart + "^ is not a valid file name.  " +
                      std::string(fe.texts.keyHintPrefix) + "try again.",
                  30);

  // A file part that names a subdirectory joins the directory.
  dir = WithBackslash(dir);
  // A wildcard is kept out because it could match exactly one subdirectory and be taken for its
  // name.
  if (!name.filePart.empty() && !platform::HasWildcard(name.filePart) &&
      platform::CountSubdirectories(name.drive + dir + name.filePart,
                                    fe.machine.files.Listings()) == 1) {
    dir += name.filePart + "\\";
    name.filePart.clear();
  }

  name.fullName = name.drive + dir + name.filePart;
  fe.box.messageText.clear();
  return name;
}

}  // namespace dos
