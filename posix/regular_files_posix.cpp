#include "posix/regular_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// The errno for a path that is there but is not a regular file.
int NotRegularErrno(const struct stat& st) { return S_ISDIR(st.st_mode) ? EISDIR : EACCES; }

}  // namespace

FileIdentity IdentityOf(const struct stat& st) {
  return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

// openat(2) of name in the open directory folder (or of a path, with
// AT_FDCWD) for regular files only, never blocking. before: what a look
// just made found under the name, or null when a current listing has told
// that it is a regular file or that nothing is there.
int OpenRegularAt(int folder, const char* name, int flags, const struct stat* before,
                  FileIdentity* identity) {
  if (before && !S_ISREG(before->st_mode)) {
    errno = NotRegularErrno(*before);
    return -1;
  }
  // O_NONBLOCK keeps a FIFO put in the file's place from holding the open.
  int fd = openat(folder, name, flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st;
  int err = fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : NotRegularErrno(st);
  // O_NONBLOCK may stay: a regular file's reads and writes never wait.
  if (err != 0) {
    close(fd);
    errno = err;
    return -1;
  }
  if (identity) *identity = IdentityOf(st);
  return fd;
}

int OpenRegularFile(const std::string& hostPath, int flags, FileIdentity* identity) {
  struct stat st;
  const bool seen = stat(hostPath.c_str(), &st) == 0;
  return OpenRegularAt(AT_FDCWD, hostPath.c_str(), flags, seen ? &st : nullptr, identity);
}

int RemoveSameFile(const std::string& hostPath, const FileIdentity& identity) {
  struct stat st;
  if (lstat(hostPath.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISREG(st.st_mode) || !(IdentityOf(st) == identity)) return 0;
  return unlink(hostPath.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

}  // namespace platform
