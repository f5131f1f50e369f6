#include "unixcli/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include "posix/io.h"
#include "posix/signals.h"

namespace platform {
namespace {

constexpr size_t kCopyPiece = 64 * 1024;
constexpr char kNotRegular[] = "not a regular file";

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A write that stores nothing is a full disk.
bool WriteWhole(int fd, const uint8_t* bytes, size_t count, int& err) {
  const IoResult r = WriteAll(fd, bytes, count);
  if (r.done == count) return true;
  err = r.err != 0 ? r.err : ENOSPC;
  return false;
}

// A file without a name in folder, or -1 when the file system has none.
int OpenUnnamed(const std::string& folder, mode_t mode) {
  return open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}

std::string RandomSuffix() {
  static std::mt19937_64 random{std::random_device{}()};
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string s;
  for (int i = 0; i < 8; ++i) s += kLetters[random() % (sizeof kLetters - 1)];
  return s;
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string HostErrorText(int err) { return std::strerror(err); }

// ---- HostSource ------------------------------------------------------------

bool HostSource::Fail(const std::string& message) {
  failure_ = message;
  return false;
}

void HostSource::Close() {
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
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Fail(HostErrorText(errno));
    ownsFd_ = true;
  }
  fd_ = fd;
  struct stat st;
  if (fstat(fd, &st) != 0) return Fail(HostErrorText(errno));
  if (S_ISREG(st.st_mode)) {
    length_ = int64_t(st.st_size);
    identity_ = FileIdentity{uint64_t(st.st_dev), uint64_t(st.st_ino)};
    if (!standardInput) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return !standardInput || Seek(0);
  }
  if (S_ISDIR(st.st_mode)) return Fail(HostErrorText(EISDIR));
  if (!standardInput && !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode)) return Fail(kNotRegular);
  // A stream: from now on reads wait for the writer, as pipes do.
  if (!standardInput) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return Spool(fd);
}

// Copies the stream into an unnamed temporary file and reads that instead.
bool HostSource::Spool(int from) {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp ? tmp : "/tmp";
  int copy = OpenUnnamed(folder, 0600);
  if (copy < 0) {
    std::string name = folder + "/klspoolXXXXXX";
    copy = mkostemp(name.data(), O_CLOEXEC);
    if (copy < 0) return Fail(HostErrorText(errno));
    unlink(name.c_str());
  }
  std::unique_ptr<uint8_t[]> piece(new uint8_t[kCopyPiece]);
  length_ = 0;
  int err = 0;
  for (;;) {
    const IoResult got = ReadAll(from, piece.get(), kCopyPiece);
    if (got.err != 0) {
      err = got.err;
      break;
    }
    if (got.done == 0 || !WriteWhole(copy, piece.get(), got.done, err)) break;
    length_ += int64_t(got.done);
    if (got.done < kCopyPiece) break;
  }
  if (ownsFd_) close(from);
  fd_ = copy;
  ownsFd_ = true;
  identity_.reset();
  if (err != 0) return Fail(HostErrorText(err));
  return Seek(0);
}

size_t HostSource::Read(char* buffer, size_t count) {
  if (fd_ < 0) return 0;
  const IoResult r = ReadAll(fd_, buffer, count);
  if (r.err != 0) Fail(HostErrorText(r.err));
  return r.done;
}

bool HostSource::Seek(int64_t offset) {
  if (fd_ < 0 || lseek(fd_, offset, SEEK_SET) < 0) return Fail(HostErrorText(errno));
  return true;
}

bool HostSource::ReadTail(uint8_t (&bytes)[2]) {
  if (fd_ < 0 || length_ < 2) return false;
  return pread(fd_, bytes, 2, length_ - 2) == 2;
}

// ---- HostOutput ------------------------------------------------------------

bool HostOutput::Fail(int err) {
  if (failure_.empty()) failure_ = HostErrorText(err);
  return false;
}

bool HostOutput::OpenFile(const std::string& given, const std::optional<FileIdentity>& source) {
  Abandon();
  failure_.clear();
  path_ = given;
  struct stat st;
  if (lstat(given.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // A link stays a link: its target is replaced.
    char target[PATH_MAX];
    if (realpath(given.c_str(), target) != nullptr) path_ = target;
  }
  keepMode_ = false;
  if (stat(path_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
    if (!S_ISREG(st.st_mode)) {
      failure_ = kNotRegular;
      return false;
    }
    if (source && *source == FileIdentity{uint64_t(st.st_dev), uint64_t(st.st_ino)}) {
      failure_ = "is the source itself";
      return false;
    }
    mode_ = st.st_mode & 07777;
    keepMode_ = true;
  } else if (errno != ENOENT) {
    return Fail(errno);
  }
  folder_ = FolderOf(path_);
  const mode_t mode = keepMode_ ? mode_ : NewFileMode();
  fd_ = OpenUnnamed(folder_, 0600);
  if (fd_ < 0) {
    tempPath_ = folder_ + "/." + BaseOf(path_) + "." + RandomSuffix();
    MarkPendingRemoval(tempPath_);
    fd_ = open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      tempPath_.clear();
      MarkPendingRemoval({});
      return Fail(errno);
    }
  }
  fchmod(fd_, mode);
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
  if (held_ == 0) return failure_.empty();
  int err = 0;
  bool ok = WriteWhole(fd_, gathered_.get(), held_, err);
  held_ = 0;
  return ok || Fail(err);
}

bool HostOutput::Write(const void* bytes, size_t count) {
  if (!failure_.empty()) return false;
  if (kind_ == Kind::kNowhere) return true;
  if (kind_ == Kind::kNone) return false;
  const auto* p = static_cast<const uint8_t*>(bytes);
  if (held_ + count > kGather && !Flush()) return false;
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

char* HostOutput::Room(size_t count) {
  if (!failure_.empty() || kind_ == Kind::kNone) return nullptr;
  if (kind_ == Kind::kNowhere) held_ = 0;
  else if (held_ + count > kGather + kRoomSpare && !Flush()) return nullptr;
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
  bool ok = true;
  if (tempPath_.empty()) {
    // The unnamed file gets a name of its own, then the destination's.
    std::string named = folder_ + "/." + BaseOf(path_) + "." + RandomSuffix();
    std::string self = "/proc/self/fd/" + std::to_string(fd_);
    MarkPendingRemoval(named);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) != 0)
      ok = Fail(errno);
    else
      tempPath_ = named;
  }
  if (close(fd_) != 0 && ok) ok = Fail(errno);
  fd_ = -1;
  if (ok && rename(tempPath_.c_str(), path_.c_str()) != 0) ok = Fail(errno);
  if (ok) tempPath_.clear();
  Abandon();
  return ok;
}

void HostOutput::Abandon() {
  if (kind_ == Kind::kFile && fd_ >= 0) close(fd_);
  if (!tempPath_.empty()) unlink(tempPath_.c_str());
  tempPath_.clear();
  MarkPendingRemoval({});
  fd_ = -1;
  kind_ = Kind::kNone;
  held_ = 0;
}

}  // namespace platform
