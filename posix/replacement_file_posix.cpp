#include "posix/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <memory>

#include "posix/io.h"
#include "posix/signals.h"

namespace platform {
namespace {

constexpr int kMostLinks = 40;  // as the kernel allows in one path

// Set once a file without a name could not be given one (no /proc and no
// right to link by descriptor): from then on files are named from the start.
bool namedFromTheStart = false;

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A sticky folder that anyone may write to, such as /tmp.
bool IsSharedFolder(const struct stat& folder) {
  return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

// A name no one else is likely to pick; the open with O_EXCL decides.
std::string TemporaryName(const std::string& base) {
  static unsigned counter = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long long mix = (unsigned long long)now.tv_nsec * 0x9E3779B97F4A7C15ull ^
                           ((unsigned long long)getpid() << 32) ^ ++counter;
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string s = "." + base.substr(0, NAME_MAX - 10) + ".";
  for (int i = 0; i < 8; ++i, mix /= 36) s += kLetters[mix % 36];
  return s;
}

}  // namespace

int ReplacementFile::Resolve(const std::string& hostPath) {
  Abandon();
  reason_.clear();
  existing_.reset();
  // Most destinations are no link: one look through their folder serves.
  const int err = LookThroughFolder(hostPath);
  if (err != 0 || !existing_ || !S_ISLNK(existing_->st_mode)) return err;
  Forget();
  existing_.reset();
  std::string path = hostPath;
  struct stat st;
  for (int links = 0;; ++links) {
    if (lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      if (links > 0) {
        struct stat folder;
        if (stat(FolderOf(path).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
          reason_ = "the folder of the link's target " + path + " does not exist";
          return ENOENT;
        }
      }
      break;
    }
    if (!S_ISLNK(st.st_mode)) break;
    if (links == kMostLinks) return ELOOP;
    struct stat folder;
    if (stat(FolderOf(path).c_str(), &folder) != 0) return errno;
    if (IsSharedFolder(folder) && st.st_uid != folder.st_uid && st.st_uid != geteuid()) {
      reason_ = "a link that another user made in a shared folder; it is not followed";
      return EACCES;
    }
    char target[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n < 0) return errno;
    target[n] = 0;
    path = target[0] == '/' ? std::string(target) : FolderOf(path) + "/" + target;
  }
  return LookThroughFolder(path);
}

int ReplacementFile::LookThroughFolder(const std::string& path) {
  finalPath_ = path;
  name_ = BaseOf(path);
  folder_ = open(FolderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return errno;
  if (name_.empty() || name_ == "." || name_ == "..") return EISDIR;
  struct stat st;
  if (fstatat(folder_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    existing_ = st;
  } else if (errno != ENOENT) {
    return errno;
  }
  return 0;
}

int ReplacementFile::Create() {
  if (folder_ < 0) return EBADF;
  const bool keepsMode = existing_ && S_ISREG(existing_->st_mode) && existing_->st_uid == geteuid();
  const mode_t mode = keepsMode ? existing_->st_mode & 0777 : 0666;
  if (!namedFromTheStart) {
    fd_ = openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    unnamed_ = fd_ >= 0;
    // EOPNOTSUPP: a file system without unnamed files (FUSE, some network
    // ones); EISDIR: a kernel without them.
    if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  }
  for (int attempt = 0; fd_ < 0; ++attempt) {
    tempName_ = TemporaryName(name_);
    MarkPendingRemoval(folder_, tempName_);
    fd_ = openat(folder_, tempName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 mode);
    if (fd_ < 0) {
      const int err = errno;
      tempName_.clear();
      MarkPendingRemoval(-1, {});
      if (err != EEXIST || attempt == 100) return err;
    }
  }
  // The mode of a replaced file is taken as it was, without the umask.
  if (keepsMode && fchmod(fd_, mode) != 0) return errno;
  return 0;
}

// Gives the unnamed file the name in the folder.
int ReplacementFile::LinkAs(const std::string& name) {
  if (linkat(fd_, "", folder_, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != EPERM && errno != ENOENT) return errno;
  // Without the right to link by descriptor: through /proc, where there is one.
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  if (linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT && errno != EPERM) return errno;
  namedFromTheStart = true;
  return CopyAs(name);
}

// Copies the unnamed file's bytes into a new file of that name.
int ReplacementFile::CopyAs(const std::string& name) {
  const int to =
      openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (to < 0) return errno;
  struct stat st;
  int err = fstat(fd_, &st) != 0 ? errno : fchmod(to, st.st_mode & 0777) != 0 ? errno : 0;
  constexpr size_t kPiece = 64 * 1024;
  std::unique_ptr<char[]> piece(new char[kPiece]);
  for (off_t at = 0; err == 0;) {
    const ssize_t n = pread(fd_, piece.get(), kPiece, at);
    if (n < 0) err = errno;
    if (n <= 0) break;
    const IoResult w = WriteAll(to, piece.get(), size_t(n));
    if (w.done != size_t(n)) err = w.err != 0 ? w.err : ENOSPC;
    at += n;
  }
  if (close(to) != 0 && err == 0) err = errno;
  if (err != 0) unlinkat(folder_, name.c_str(), 0);
  return err;
}

int ReplacementFile::Commit() {
  if (fd_ < 0) return EBADF;
  int err = 0;
  bool placed = false;
  if (unnamed_) {
    // Straight to the final name when nothing is there yet.
    if (!existing_) {
      err = LinkAs(name_);
      placed = err == 0;
      if (err == EEXIST) err = 0;
    }
    if (!placed && err == 0) {
      tempName_ = TemporaryName(name_);
      MarkPendingRemoval(folder_, tempName_);
      err = LinkAs(tempName_);
      if (err != 0) tempName_.clear();
    }
  }
  if (close(fd_) != 0 && err == 0) err = errno;
  fd_ = -1;
  if (err == 0 && !placed && renameat(folder_, tempName_.c_str(), folder_, name_.c_str()) != 0)
    err = errno;
  if (err == 0) tempName_.clear();
  else if (placed) unlinkat(folder_, name_.c_str(), 0);
  Abandon();
  return err;
}

void ReplacementFile::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!tempName_.empty()) unlinkat(folder_, tempName_.c_str(), 0);
  if (!tempName_.empty() || folder_ >= 0) MarkPendingRemoval(-1, {});
  tempName_.clear();
  Forget();
}

void ReplacementFile::Forget() {
  if (folder_ >= 0) close(folder_);
  folder_ = -1;
  unnamed_ = false;
}

}  // namespace platform
