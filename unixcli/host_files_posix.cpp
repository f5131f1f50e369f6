/*
 * Reads sources and writes outputs through POSIX descriptors, with failures kept as text for the
 * caller to fetch. HostSource treats a regular file as a fixed range that can be sought freely,
 * and a pipe or socket as a stream of which only the first bytes are kept for reading again.
 * HostOutput gathers small writes in a buffer and passes them on in large ones; a file appears in
 * its place at Commit, and Abandon drops it. A failed write is remembered, so that later calls
 * fail too.
 */
#include "unixcli/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "posix/io.h"
#include "posix/signals.h"

namespace platform {
namespace {

constexpr char kNotRegular[] = "not a regular file";

// A write that stores nothing is a full disk.
bool WriteWhole(int fd, const uint8_t* bytes, size_t count, int& err) {
  const IoResult r = WriteAll(fd, bytes, count);
  if (r.done == count) return true;
  err = r.err != 0 ? r.err : ENOSPC;
  return false;
}

// Names under which a pipe is welcome: a descriptor the shell handed over,
// such as process substitution gives.
bool NamesADescriptor(const std::string& path) {
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::string p = prefix;
    // The size test asks for at least one digit: /dev/fd/63 passes, /dev/fd/ and /dev/fd/3/x do
    // not.
    if (path.size() > p.size() && path.compare(0, p.size(), p) == 0 &&
        path.find_first_not_of("0123456789", p.size()) == std::string::npos)
      return true;
  }
  return path == "/dev/stdin";
}

}  // namespace

bool HostPathExists(const std::string& path) {
  struct stat st;
  // A path that cannot be examined, for want of permission say, counts as missing too.
  return stat(path.c_str(), &st) == 0;
}

std::string HostErrorText(int err) { return std::strerror(err); }

// ---- HostSource ------------------------------------------------------------

bool HostSource::Fail(const std::string& message) {
  failure_ = message;
  return false;
}

void HostSource::Close() {
  // A descriptor lent as standard input belongs to the caller and stays open.
  if (fd_ >= 0 && ownsFd_) close(fd_);
  fd_ = -1;
  ownsFd_ = false;
}

bool HostSource::Open(const std::string& path, int inputFd) {
  Close();
  failure_.clear();
  const bool standardInput = path == "-";
  int fd = inputFd;
  if (!standardInput) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here.
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Fail(HostErrorText(errno));
    ownsFd_ = true;
  }
  // Set before the checks, so that Close also ends a descriptor refused below.
  fd_ = fd;
  struct stat st;
  if (fstat(fd, &st) != 0) return Fail(HostErrorText(errno));
  if (S_ISDIR(st.st_mode)) return Fail(HostErrorText(EISDIR));
  const bool stream = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
  if (!S_ISREG(st.st_mode) && !(stream && (standardInput || NamesADescriptor(path))))
    return Fail(kNotRegular);
  // From now on a stream's reads wait, as a pipe's wait for a writer (a
  // file's never do). Opened with no other status flag, it has none to keep.
  if (stream && !standardInput) fcntl(fd, F_SETFL, 0);
  stream_ = stream;
  kept_.clear();
  position_ = fetched_ = 0;
  if (stream) {
    length_ = kUnknownLength;
    identity_.reset();
    return true;
  }
  // Standard input is read from where it stands.
  start_ = standardInput ? lseek(fd, 0, SEEK_CUR) : 0;
  if (start_ < 0) return Fail(HostErrorText(errno));
  // A size of 100 with reading begun at 30 leaves 70; an offset beyond the end gives 0.
  length_ = std::max<int64_t>(int64_t(st.st_size) - start_, 0);
  identity_ = IdentityOf(st);
  return true;
}

size_t HostSource::Read(char* buffer, size_t count) {
  if (fd_ < 0) return 0;
  if (!stream_) {
    // A file is read up to the size it had when it was opened, so the last
    // piece needs no read to find the end.
    count = size_t(std::clamp<int64_t>(length_ - position_, 0, int64_t(count)));
    // With length 100, position 90 and 64 bytes asked for, count is now 10.
    if (count == 0) return 0;
    const IoResult r = ReadAll(fd_, buffer, count);
    if (r.err != 0) Fail(HostErrorText(r.err));
    position_ += int64_t(r.done);
    return r.done;
  }
  // A stream: again from what is kept of its start, then onwards.
  size_t done = 0;
  if (position_ < int64_t(kept_.size())) {
    done = std::min(count, kept_.size() - size_t(position_));
    std::memcpy(buffer, kept_.data() + position_, done);
    position_ += int64_t(done);
  }
  if (done == count) return done;
  // position_ equals fetched_ here, because Seek goes back only while everything fetched is still
  // kept.
  const IoResult r = ReadAll(fd_, buffer + done, count - done);
  if (r.err != 0) Fail(HostErrorText(r.err));
  // kept_ grows only while it holds all that was fetched, so it stays an unbroken start. Two reads
  // of 64 KiB fill it; a third takes fetched_ past it, and from then on the stream cannot be read
  // again.
  if (fetched_ == int64_t(kept_.size()) && kept_.size() < kKeptStart)
    kept_.append(buffer + done, std::min(r.done, kKeptStart - kept_.size()));
  fetched_ += int64_t(r.done);
  position_ += int64_t(r.done);
  return done + r.done;
}

// For a stream, count must not exceed kKeptStart, or the Seek back to the start fails. A file is
// read at start_ and position_ is left alone.
size_t HostSource::Peek(char* buffer, size_t count) {
  if (!Seek(0)) return 0;
  if (stream_) {
    const size_t n = Read(buffer, count);
    Seek(0);
    return n;
  }
  count = size_t(std::min<int64_t>(length_, int64_t(count)));
  const IoResult r = ReadAllAt(fd_, buffer, count, start_);
  if (r.err != 0) Fail(HostErrorText(r.err));
  return r.done;
}

bool HostSource::Seek(int64_t offset) {
  if (fd_ < 0) return Fail(HostErrorText(EBADF));
  if (!stream_) {
    if (offset == position_) return true;
    // Offsets count from start_, so Seek(0) on standard input begun at 30 returns to 30. A place
    // beyond the end is accepted; Read then gives nothing.
    if (lseek(fd_, start_ + offset, SEEK_SET) < 0) return Fail(HostErrorText(errno));
    position_ = offset;
    return true;
  }
  if (offset < fetched_) {
    // Back only into the start that is kept.
    if (fetched_ > int64_t(kept_.size())) return Fail("a stream cannot be read again");
    position_ = offset;
    return true;
  }
  // Skips what is left of the kept start, then reads and discards up to offset. A stream that ends
  // sooner is no failure: position_ stays at its end.
  position_ = fetched_;
  char skipped[4096];
  while (position_ < offset) {
    const size_t n = size_t(std::min<int64_t>(offset - position_, int64_t(sizeof skipped)));
    if (Read(skipped, n) < n) return failure_.empty() || Fail(failure_);
  }
  return true;
}

// ---- HostOutput ------------------------------------------------------------

bool HostOutput::Fail(int err) {
  // The first failure is kept; a later one does not replace its message.
  if (failure_.empty()) failure_ = HostErrorText(err);
  return false;
}

bool HostOutput::OpenFile(const std::string& given, const std::optional<FileIdentity>& source) {
  Abandon();
  failure_.clear();
  int err = file_.Resolve(given);
  // What a link leads to now: a pipe or a device (/dev/stdout) has no name
  // of its own to create.
  struct stat now;
  if ((err != 0 || file_.finalPath() != given) && stat(given.c_str(), &now) == 0 &&
      !S_ISREG(now.st_mode) && !S_ISDIR(now.st_mode)) {
    failure_ = kNotRegular;
    return false;
  }
  if (err == 0 && file_.existing()) {
    const struct stat& st = *file_.existing();
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
      failure_ = kNotRegular;
      return false;
    }
    // The identity is made from stat data, not from the name, so another path to the same file is
    // caught too.
    if (source && *source == IdentityOf(st)) {
      failure_ = "is the source itself";
      return false;
    }
  }
  // Creation waits until the refusals above have passed.
  if (err == 0) err = file_.Create();
  if (err != 0) {
    failure_ = file_.reason().empty() ? HostErrorText(err) : file_.reason();
    file_.Abandon();
    return false;
  }
  fd_ = file_.fd();
  kind_ = Kind::kFile;
  gathered_.reset(new uint8_t[kGather + kRoomSpare]);
  held_ = 0;
  return true;
}

void HostOutput::OpenStream(int fd) {
  Abandon();
  failure_.clear();
  kind_ = Kind::kStream;
  fd_ = fd;
  gathered_.reset(new uint8_t[kGather + kRoomSpare]);
  held_ = 0;
}

void HostOutput::OpenNowhere() {
  Abandon();
  failure_.clear();
  kind_ = Kind::kNowhere;
}

bool HostOutput::Flush() {
  // An earlier failure counts even with nothing held: Used ignores the result of its Flush, and
  // Commit learns of it here.
  if (held_ == 0) return failure_.empty();
  int err = 0;
  bool ok = WriteWhole(fd_, gathered_.get(), held_, err);
  // Emptied after a failure too, so the same bytes are not written twice.
  held_ = 0;
  return ok || Fail(err);
}

bool HostOutput::Write(const void* bytes, size_t count) {
  if (!failure_.empty()) return false;
  if (kind_ == Kind::kNowhere) return true;
  if (kind_ == Kind::kNone) return false;
  const auto* p = static_cast<const uint8_t*>(bytes);
  // Held bytes go first to keep the order: 60000 held and 10000 more exceed 65536, so the 60000
  // are written and the 10000 gathered.
  if (held_ + count > kGather && !Flush()) return false;
  // Nothing is held at this point, since a piece this large forced the flush above if anything
  // was.
  if (count >= kGather) {
    int err = 0;
    return WriteWhole(fd_, p, count, err) || Fail(err);
  }
  std::memcpy(gathered_.get() + held_, p, count);
  held_ += count;
  return true;
}

void HostOutput::Used(size_t count) {
  held_ += count;
  if (held_ >= kGather && kind_ != Kind::kNowhere) Flush();  // a failure shows at the next call
}

// held_ moves in Used, not here. With 49152 held, room for 16384 and 10 to spare ends at 65546,
// within the 65600 of the buffer; Used(16384) then causes a write of exactly 65536.
char* HostOutput::Room(size_t count) {
  if (!failure_.empty() || kind_ == Kind::kNone) return nullptr;
  if (kind_ == Kind::kNowhere) held_ = 0;
  else if (held_ + count > kGather + kRoomSpare && !Flush()) return nullptr;
  // OpenNowhere makes no buffer, so the first room of a check run does.
  if (!gathered_) gathered_.reset(new uint8_t[kGather + kRoomSpare]);
  return reinterpret_cast<char*>(gathered_.get() + held_);
}

bool HostOutput::Commit() {
  const Kind kind = kind_;
  if (kind == Kind::kNowhere) {
    kind_ = Kind::kNone;
    return true;
  }
  if (kind == Kind::kNone || !Flush()) {
    Abandon();
    return false;
  }
  if (kind == Kind::kStream) {
    kind_ = Kind::kNone;
    return true;
  }
  // Cleared before the file is committed, so that the destructor's Abandon leaves file_ alone.
  fd_ = -1;
  kind_ = Kind::kNone;
  const int err = file_.Commit();
  return err == 0 || Fail(err);
}

// failure_ is left as it is, for a caller that asks for it after abandoning.
void HostOutput::Abandon() {
  if (kind_ == Kind::kFile) file_.Abandon();
  fd_ = -1;
  kind_ = Kind::kNone;
  held_ = 0;
}

}  // namespace platform
