/*
 * Gives a test its own directory for the lifetime of one object. The constructor makes it and
 * moves the process into it, so relative file names land there; the destructor moves back and
 * deletes it. As the working directory belongs to the whole process, objects that overlap must be
 * destroyed in reverse order.
 */
#pragma once
// A short scratch directory under /tmp for one test, made the working
// directory while the test runs and removed afterwards.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testing_support {

class ScratchDir {
 public:
  ScratchDir() {
    char name[] = "/tmp/klXXXXXX";
    // mkdtemp replaces the X's in name itself, so the array has to be writable.
    if (mkdtemp(name) == nullptr)
      throw std::system_error(errno, std::generic_category(), "mkdtemp /tmp/klXXXXXX");
    path_ = name;
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(oldCwd_);
    std::error_code ignored;
    // A test may have taken the owner's rights away, and without them the contents could not be
    // listed or deleted. Errors go to ignored because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the same directory a second time.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // The directory the DOS way: "C:\TMP\KLAB12CD".
  std::string Dos() const {
    std::string dos = "C:";
    for (char c : path_) dos += c == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(c)));
    return dos;
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const {
    return std::filesystem::exists(path_ + "/" + name);
  }

 private:
  std::string path_;
  std::filesystem::path oldCwd_;
};

}  // namespace testing_support
