#pragma once
// A real, small file system for a test: a size-limited tmpfs mounted on a
// new folder and removed again. Needs root; Error() says why it is missing.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace testing_support {

class SmallMount {
 public:
  // Mounts size bytes of tmpfs at path (made here), read-only if asked.
  SmallMount(std::string path, size_t size, bool readOnly = false) : path_(std::move(path)) {
    std::error_code ec;
    std::filesystem::create_directory(path_, ec);
    std::string options = "size=" + std::to_string(size) + ",mode=0777";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) == 0)
      mounted_ = true;
    else
      error_ = "cannot mount a tmpfs on " + path_ + " (" + std::strerror(errno) +
               "); this test needs root";
  }
  ~SmallMount() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  SmallMount(const SmallMount&) = delete;
  SmallMount& operator=(const SmallMount&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool mounted_ = false;
  std::string error_;
};

// A tiny tmpfs in a new folder under /tmp, filled to its last byte: a file
// can still be made on it, but no write to it finds room. Needs root.
class FullDisk {
 public:
  FullDisk() : mount_(NewFolder(), 16 * 1024) {
    if (!mount_.Mounted()) return;
    int fd = ::open((mount_.path() + "/FILLER").c_str(), O_WRONLY | O_CREAT, 0644);
    char block[4096] = {};
    while (fd >= 0 && ::write(fd, block, sizeof block) > 0) {
    }
    if (fd >= 0) ::close(fd);
  }
  bool Mounted() const { return mount_.Mounted(); }
  const std::string& Error() const { return mount_.Error(); }
  // A DOS name for a new file on the disk.
  std::string DosName(const std::string& name) const {
    std::string dos = "C:";
    for (char c : mount_.path() + "/" + name) dos += c == '/' ? '\\' : c;
    return dos;
  }

 private:
  static std::string NewFolder() {
    char name[] = "/tmp/klfullXXXXXX";
    return ::mkdtemp(name) ? name : "/tmp/klfull";
  }
  SmallMount mount_;
};

}  // namespace testing_support
