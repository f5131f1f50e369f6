#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "posix/regular_files.h"
#include "posix/replacement_file.h"

namespace platform {

// Files of the host named by paths exactly as given, for the Unix interface.
// Failures are kept as a message in the words of the system
// ("No such file or directory").

// A source, read from its start or, for standard input that is a regular
// file, from where it stands. A named source must be a regular file; a pipe
// or a socket is welcome as standard input ("-") or as a descriptor the
// shell handed over (/dev/fd/N, /dev/stdin). The open never blocks;
// directories and devices are refused.
//
// A stream is read as it arrives and held nowhere: its length is not known
// (kUnknownLength) and it seeks forwards only, or back into its first
// kKeptStart bytes while nothing after them has been read.
class HostSource {
 public:
  static constexpr int64_t kUnknownLength = -1;
  static constexpr size_t kKeptStart = 128 * 1024;

  HostSource() = default;
  ~HostSource() { Close(); }
  HostSource(const HostSource&) = delete;
  HostSource& operator=(const HostSource&) = delete;

  // inputFd: the descriptor that stands for standard input ("-").
  bool Open(const std::string& path, int inputFd = 0);
  int64_t Length() const { return length_; }
  bool IsStream() const { return stream_; }
  // False for a stream read past the start it keeps: Seek(0) would fail.
  bool CanReadAgain() const { return !stream_ || fetched_ <= int64_t(kept_.size()); }
  // Up to count bytes from the current position; fewer at the end or after
  // a failure (failure() tells it).
  size_t Read(char* buffer, size_t count);
  // The first count bytes (fewer when the source is shorter), with the
  // position left at the start.
  size_t Peek(char* buffer, size_t count);
  // To offset bytes from the start.
  bool Seek(int64_t offset);
  void Close();
  // The file read, unless it is a stream.
  const std::optional<FileIdentity>& identity() const { return identity_; }
  const std::string& failure() const { return failure_; }

 private:
  bool Fail(const std::string& message);

  int fd_ = -1;
  bool ownsFd_ = false;
  bool stream_ = false;
  int64_t length_ = 0;
  int64_t start_ = 0;     // a file's offset where reading began
  std::string kept_;      // a stream's first bytes
  int64_t position_ = 0;  // a stream's bytes taken; a file's offset from start_
  int64_t fetched_ = 0;   // a stream's bytes read from it
  std::optional<FileIdentity> identity_;
  std::string failure_;
};

// Where an output goes. A file is written whole or not at all, as a
// ReplacementFile (links, shared folders and modes as it says).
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
  ReplacementFile file_;
  std::unique_ptr<uint8_t[]> gathered_;
  size_t held_ = 0;
  std::string failure_;
};

// True when the path names an existing file or folder (a link is followed).
bool HostPathExists(const std::string& path);

// The message for a host error number, as the system words it.
std::string HostErrorText(int err);

}  // namespace platform
