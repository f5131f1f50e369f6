#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "posix/regular_files.h"

namespace platform {

// Files of the host named by paths exactly as given, for the Unix interface.
// Failures are kept as a message in the words of the system
// ("No such file or directory").

// A source read from its start, with a length known before the first read.
// A regular file is read as it is. A pipe, and standard input that is not a
// regular file, is first copied into an unnamed temporary file, so that it
// can be read from the start again. The open never blocks: a named pipe
// without a writer reads as empty; directories and devices are refused.
class HostSource {
 public:
  HostSource() = default;
  ~HostSource() { Close(); }
  HostSource(const HostSource&) = delete;
  HostSource& operator=(const HostSource&) = delete;

  // inputFd: the descriptor that stands for standard input ("-").
  bool Open(const std::string& path, int inputFd = 0);
  int64_t Length() const { return length_; }
  // Up to count bytes from the current position; fewer at the end or after
  // a failure (failure() tells it).
  size_t Read(char* buffer, size_t count);
  bool Seek(int64_t offset);
  // The last two bytes of the file, when it has them.
  bool ReadTail(uint8_t (&bytes)[2]);
  void Close();
  // The file read, unless it is a copy of a stream.
  const std::optional<FileIdentity>& identity() const { return identity_; }
  const std::string& failure() const { return failure_; }

 private:
  bool Fail(const std::string& message);
  bool Spool(int from);

  int fd_ = -1;
  bool ownsFd_ = false;
  int64_t length_ = 0;
  std::optional<FileIdentity> identity_;
  std::string failure_;
};

// Where an output goes. A file is written whole or not at all: the bytes
// go into a new file in the destination's folder, which takes the
// destination's name when Commit succeeds and is removed otherwise, so an
// existing destination stays exactly as it was after any failure.
// Destinations that are not regular files are refused, standard output
// aside; so is a destination that is the source itself.
class HostOutput {
 public:
  HostOutput() = default;
  ~HostOutput() { Abandon(); }
  HostOutput(const HostOutput&) = delete;
  HostOutput& operator=(const HostOutput&) = delete;

  // A file at path; source: the identity of the source it is made from.
  bool OpenFile(const std::string& path, const std::optional<FileIdentity>& source);
  // A descriptor such as standard output, written straight through.
  void OpenStream(int fd);
  // Nothing is written anywhere (a check run).
  void OpenNowhere();

  // False once a write has failed (failure() tells it).
  bool Write(const void* bytes, size_t count);
  // Room for count bytes (at most kGather) to be made in place, then
  // Used for the bytes made there; nullptr once a write has failed.
  char* Room(size_t count);
  void Used(size_t count);
  static constexpr size_t kGather = 64 * 1024;
  // A room may reach this far beyond kGather, so that pieces of a power of
  // two made with a few bytes to spare still fill writes of kGather.
  static constexpr size_t kRoomSpare = 64;
  // Writes what is held and, for a file, puts it in place.
  bool Commit();
  // Drops a file not yet committed.
  void Abandon();
  const std::string& failure() const { return failure_; }

 private:
  enum class Kind { kNone, kFile, kStream, kNowhere };

  bool Fail(int err);
  bool Flush();

  Kind kind_ = Kind::kNone;
  int fd_ = -1;
  std::string path_;      // the destination
  std::string tempPath_;  // the named temporary file, when the folder cannot hold an unnamed one
  std::string folder_;
  mode_t mode_ = 0;
  bool keepMode_ = false;  // an existing destination's permissions carry over
  std::unique_ptr<uint8_t[]> gathered_;
  size_t held_ = 0;
  std::string failure_;
};

// The message for a host error number, as the system words it.
std::string HostErrorText(int err);

}  // namespace platform
