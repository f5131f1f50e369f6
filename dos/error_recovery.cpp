/*
 * Turns a recorded error into a program number, a text and a dialogue with the user. ErrorNumber
 * translates the raw system code, ErrorMessage looks the result up, and ReportError drives both:
 * it notes the number, closes the files, clears the record, shows the box and either ends the
 * program or tells the hooks that the files are closed. A short write takes its own path, which
 * also marks the pair for another conversion.
 */
#include "dos/error_recovery.h"

#include "dos/front_end.h"
#include "dos/help.h"
#include "dos/machine/dos_names.h"
#include "dos/terminal/keyboard.h"
#include "text/dos_text.h"

namespace dos {
namespace {

struct Translation {
  uint16_t system, number;
};
namespace dos_error = platform::dos_error;
constexpr Translation kTranslations[] = {
    {1, 54}, {dos_error::kFileNotFound, 53}, {dos_error::kPathNotFound, 76},
    {dos_error::kTooManyOpenFiles, 67}, {dos_error::kAccessDenied, 75},
    {dos_error::kInvalidHandle, 52}, {15, 68}};

struct Message {
  uint16_t number;
  const char* text;
};
constexpr Message kErrorMessages[] = {
    {7, "Out of memory"},       {11, "Division by zero"},   {53, "File not found"},
    {55, "File already open"},  {61, "Disk is full"},       {64, "Bad file name"},
    {67, "Directory is full"},  {68, "Device unavailable"}, {71, "DOS access error"},
    {73, "Feature unavailable"}, {75, "Access denied"},     {76, "Path not found"},
    {77, "Empty file"},
};

std::string DiskFullMessage(FrontEnd& fe) {
  const std::string& destination = fe.selection.destinationName;
  // The drive is the first two characters: C:\OUT.WPM gives C: here.
  std::string drive = destination.substr(0, 2);
  std::string text = "Disk " + drive + " is full.  Press ^ESC^ to Quit, or";
  if (platform::MediumIsRemovable(destination))
    text += " insert a new disk in " + drive;
  else
    text += ", if you have the capability, free up space on " + drive;
  return text + ", then press any other key to resume processing.";
}

std::string UnexpectedErrorMessage(FrontEnd& fe, uint16_t n) {
  return "An unexpected error has occurred, which may described by the "
         "following succinct, although possibly cryptic, message: ^" +
         platform::UpperAscii(ErrorMessage(n)) +
         "^.  Perhaps, you forgot to close a disk drive door, "
         "you may be trying to overwrite a read only file, or there may be a DOS sharing "
         "violation.  " +
         std::string(fe.texts.keyHintPrefix) + "try and continue.";
}

}  // namespace

uint16_t ErrorNumber(FrontEnd& fe) {
  uint16_t n = fe.machine.error.Raw();
  // Codes without an entry pass unchanged: 5 becomes 75, 62 stays 62.
  for (const Translation& t : kTranslations)
    if (t.system == n) return t.number;
  return n;
}

void RaiseError(FrontEnd& fe, uint16_t n) { fe.machine.error.Override(n); }

std::string ErrorMessage(uint16_t n) {
  // Numbers above 127 share 127, which has no entry: 181 ends as Undefined error.
  if (n > 127) n = 127;
  for (const Message& m : kErrorMessages)
    if (m.number == n) return m.text;
  return "Undefined error";
}

void ReportError(FrontEnd& fe) {
  // Read before the record is cleared below; from then on only n holds the number.
  uint16_t n = ErrorNumber(fe);
  fe.machine.files.CloseAll();
  fe.machine.error.Clear();
  fe.box.boxRow = 12;
  fe.box.boxWidth = 50;
  if (n == platform::ErrorState::kShortWrite) {
    // Only the regular file this pair wrote, while its name still holds it.
    fe.machine.files.DeleteWritten(platform::Files::kDestination);
    fe.recovery.convertAgain = true;
    fe.box.messageText = DiskFullMessage(fe);
  } else {
    fe.box.messageText = UnexpectedErrorMessage(fe, n);
  }
  // A confirmed quit does not return, so the hook runs only when the user carries on.
  if (AskBox(fe) == platform::key::kEsc) ConfirmQuit(fe);
  fe.hooks.AfterFilesClosed(fe);
}

}  // namespace dos
