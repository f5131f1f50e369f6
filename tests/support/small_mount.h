#pragma once
// A real, small file system for a test: a size-limited tmpfs mounted on a
// new folder and removed again. Needs root; Error() says why it is missing.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace testing_support
