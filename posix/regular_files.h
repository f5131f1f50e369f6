#pragma once
#include <cstdint>
#include <string>

struct stat;

namespace platform {

// A file as the file system knows it, whatever its names.
struct FileIdentity {
  uint64_t device = 0, inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// open(2) of a host path with the flags given, for regular files only, and
// never blocking: a directory fails with EISDIR, a FIFO, device or socket
// with EACCES, both before anything is opened and again on what was opened
// (the name may have changed in between). The descriptor is close-on-exec;
// -1 with errno set on failure. identity, when given, gets the file's.
int OpenRegularFile(const std::string& hostPath, int flags, FileIdentity* identity = nullptr);

// The same for openat(2) of name in the open directory folder (or of a path,
// with AT_FDCWD). before: what a look just made found under the name, or
// null when a current listing has told that it is a regular file or that
// nothing is there.
int OpenRegularAt(int folder, const char* name, int flags, const struct stat* before,
                  FileIdentity* identity);

// The identity of the file that stat(2) described.
FileIdentity IdentityOf(const struct stat& st);

// Removes hostPath only while it names the regular file of that identity
// itself (not a link to it, nor a file put in its place). 0, or the errno
// of the failed removal; a name that no longer holds that file is left
// alone and is no failure.
int RemoveSameFile(const std::string& hostPath, const FileIdentity& identity);

}  // namespace platform
