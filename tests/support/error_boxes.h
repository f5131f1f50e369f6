#pragma once
// The texts of the error-recovery boxes, for comparing whole boxes.
#include <string>

namespace testing_support {

inline std::string UnexpectedErrorBox(const std::string& message, const std::string& keyHint) {
  return "An unexpected error has occurred, which may described by the following succinct, "
         "although possibly cryptic, message: ^" +
         message +
         "^.  Perhaps, you forgot to close a disk drive door, you may be trying to overwrite a "
         "read only file, or there may be a DOS sharing violation.  " +
         keyHint + "try and continue.";
}

// The disk-full box for a drive on a fixed disk.
inline std::string DiskFullFixedBox(const std::string& drive) {
  return "Disk " + drive + " is full.  Press ^ESC^ to Quit, or, if you have the capability, free "
         "up space on " + drive + ", then press any other key to resume processing.";
}

}  // namespace testing_support
