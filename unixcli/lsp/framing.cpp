#include "unixcli/lsp/framing.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <optional>

namespace unixcli::lsp {
namespace {

constexpr size_t kReadSize = 64 * 1024;
constexpr size_t kKeptRoom = 4 * kReadSize;  // held between messages at most

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
         });
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The Content-Length of a header block; nothing when it has none that reads.
std::optional<size_t> ContentLength(std::string_view header) {
  std::optional<size_t> length;
  while (!header.empty()) {
    const size_t lf = header.find('\n');
    const std::string_view line = header.substr(0, lf);
    header.remove_prefix(lf == std::string_view::npos ? header.size() : lf + 1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos ||
        !SameLetters(Trimmed(line.substr(0, colon)), "content-length"))
      continue;
    const std::string_view value = Trimmed(line.substr(colon + 1));
    size_t n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc() || end != value.data() + value.size() || value.empty())
      return std::nullopt;
    length = n;
  }
  return length;
}

}  // namespace

bool MessageReader::Fill() {
  if (ended_) return false;
  if (start_ > 0 && start_ >= held_.size() / 2) {
    held_.erase(0, start_);
    start_ = 0;
  }
  // Read into a room of its own: growing held_ by a whole read's size would
  // clear it, for every read however short.
  if (!room_) room_ = std::make_unique_for_overwrite<char[]>(kReadSize);
  const size_t n = source_.Read(room_.get(), kReadSize);
  held_.append(room_.get(), n);
  if (n == 0) ended_ = true;
  return n > 0;
}

size_t MessageReader::HeaderLength() {
  const std::string_view held = std::string_view(held_).substr(start_, kMaxHeader);
  for (size_t lf = held.find('\n', scanned_); lf != std::string_view::npos;
       lf = held.find('\n', lf + 1)) {
    // An empty line: LF LF, or LF CR LF.
    if (lf + 1 < held.size() && held[lf + 1] == '\n') return lf + 2;
    if (lf + 2 < held.size() && held[lf + 1] == '\r' && held[lf + 2] == '\n') return lf + 3;
  }
  // The next search goes on from here: a line end in the last two bytes may
  // still become an empty line.
  scanned_ = held.size() > 2 ? held.size() - 2 : 0;
  return 0;
}

void MessageReader::Skip(size_t count) {
  const size_t held = std::min(count, held_.size() - start_);
  start_ += held;
  count -= held;
  while (count > 0) {
    held_.clear();
    start_ = 0;
    if (!Fill()) return;
    const size_t n = std::min(count, held_.size());
    start_ = n;
    count -= n;
  }
}

MessageReader::Result MessageReader::Next(std::string& body, std::string& problem) {
  body.clear();
  problem.clear();
  // Blank lines between messages are passed over.
  size_t header = 0;
  for (;;) {
    const size_t from = start_;
    while (start_ < held_.size() && (held_[start_] == '\r' || held_[start_] == '\n')) ++start_;
    if (start_ != from) scanned_ = 0;
    header = HeaderLength();
    if (header != 0) break;
    if (held_.size() - start_ >= kMaxHeader) {
      // No header ends in reach: its lines are dropped.
      const size_t lf = std::string_view(held_).substr(start_, kMaxHeader).rfind('\n');
      start_ += lf == std::string_view::npos ? kMaxHeader : lf + 1;
      scanned_ = 0;
      problem = "a header longer than " + std::to_string(kMaxHeader) + " bytes";
      return Result::kBadFrame;
    }
    if (!Fill()) {
      start_ = held_.size();
      return Result::kEnd;
    }
  }
  const std::optional<size_t> length =
      ContentLength(std::string_view(held_).substr(start_, header));
  start_ += header;
  scanned_ = 0;
  if (!length) {
    problem = "a header without a Content-Length";
    return Result::kBadFrame;
  }
  if (*length > kMaxMessage) {
    problem = "a message of " + std::to_string(*length) + " bytes, more than " +
              std::to_string(kMaxMessage);
    Skip(*length);
    return Result::kBadFrame;
  }
  // Room for the content as far as a few reads go: a length is only the
  // client's word until its bytes come.
  held_.reserve(start_ + std::min(*length, kKeptRoom));
  while (held_.size() - start_ < *length)
    if (!Fill()) {
      start_ = held_.size();
      return Result::kEnd;  // cut short
    }
  body.assign(held_, start_, *length);
  start_ += *length;
  // A long message's room goes back at once.
  if (held_.capacity() > kKeptRoom) {
    held_.erase(0, start_);
    held_.shrink_to_fit();
    start_ = 0;
  }
  return Result::kMessage;
}

void MessageReader::Restart() {
  held_.clear();
  if (held_.capacity() > kKeptRoom) held_.shrink_to_fit();
  start_ = scanned_ = 0;
  ended_ = false;
}

std::string Frame(std::string_view content) {
  std::string framed = "Content-Length: " + std::to_string(content.size()) + "\r\n\r\n";
  framed.append(content);
  return framed;
}

}  // namespace unixcli::lsp
