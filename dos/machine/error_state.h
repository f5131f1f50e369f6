#pragma once
#include <cstdint>

namespace platform {

// DOS error codes the host's failures map onto.
namespace dos_error {
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kTooManyOpenFiles = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kGeneralFailure = 31;
}  // namespace dos_error

// The program's one error number. The first failure the system reports wins;
// a short write (61), a short read (62) and a device failure (71) replace
// whatever was recorded; the program's own 77 replaces it too.
class ErrorState {
 public:
  static constexpr uint16_t kShortWrite = 61;
  static constexpr uint16_t kShortRead = 62;
  static constexpr uint16_t kCritical = 71;
  static constexpr uint16_t kEmptyFile = 77;

  uint16_t Raw() const { return number_; }
  void RecordSystem(uint16_t dosCode) {
    if (number_ == 0) number_ = dosCode;
  }
  void Override(uint16_t code) { number_ = code; }
  void Clear() { number_ = 0; }

 private:
  uint16_t number_ = 0;
};

// Keeps the program's error number as it was around operations whose
// failures are not reported.
class ErrorKept {
 public:
  explicit ErrorKept(ErrorState& error) : error_(error), saved_(error.Raw()) {}
  ~ErrorKept() { error_.Override(saved_); }
  ErrorKept(const ErrorKept&) = delete;
  ErrorKept& operator=(const ErrorKept&) = delete;

 private:
  ErrorState& error_;
  uint16_t saved_;
};

}  // namespace platform
