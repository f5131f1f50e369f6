#pragma once
// What a JSON-RPC message is, read in one pass that builds nothing, for the
// language server's fuzz target: strict JSON (RFC 8259, strings in UTF-8, a
// byte order mark in front passed over, as the server's parser takes it),
// one object, its "id", "method" and "result" at the top, and every number
// that a "line" key holds.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

// All false for a text that is not a JSON object.
struct JsonShape {
  bool object = false;
  bool hasId = false, hasMethod = false, hasResult = false;
  bool idIsInteger = false;
  int64_t id = 0;
  // A "line" that holds a number other than a whole one from 0 below
  // lineBound (other values of a "line" are no place).
  bool lineOutside = false;
};

// The reader's branches are no coverage of the server: a fuzzer does not
// count them, nor pays for counting them.
#ifdef __clang__
#pragma clang attribute push(__attribute__((no_sanitize("coverage"))), apply_to = function)
#endif

class JsonShapeReader {
 public:
  JsonShape Read(std::string_view text, uint64_t lineBound = UINT64_MAX) {
    p_ = text.data();
    end_ = p_ + text.size();
    lineBound_ = lineBound;
    shape_ = JsonShape();
    open_.clear();
    if (text.starts_with("\xEF\xBB\xBF")) p_ += 3;
    SkipBlanks();
    if (p_ < end_ && *p_ == '{' && Document()) {
      shape_.object = true;
      return shape_;
    }
    return JsonShape();
  }

 private:
  enum class Next { kValue, kValueOrClose, kKey, kKeyOrClose, kCommaOrClose };
  enum class Key { kOther, kLine, kId };

  bool Document() {
    Next next = Next::kValue;
    Key key = Key::kOther;
    for (;;) {
      SkipBlanks();
      if (p_ == end_) return false;
      const char c = *p_;
      const char closer = open_.empty() ? 0 : open_.back() == '{' ? '}' : ']';
      if (c == closer && next != Next::kValue && next != Next::kKey) {
        ++p_;
        open_.pop_back();
        if (open_.empty()) {
          SkipBlanks();
          return p_ == end_;
        }
        next = Next::kCommaOrClose;
        continue;
      }
      switch (next) {
        case Next::kValue:
        case Next::kValueOrClose:
          if (c == '{' || c == '[') {
            ++p_;
            open_.push_back(c);
            next = c == '{' ? Next::kKeyOrClose : Next::kValueOrClose;
          } else {
            if (!Scalar(key)) return false;
            next = Next::kCommaOrClose;
          }
          key = Key::kOther;
          break;
        case Next::kKey:
        case Next::kKeyOrClose:
          if (c != '"' || !String(&name_)) return false;
          key = NoteKey();
          SkipBlanks();
          if (p_ == end_ || *p_ != ':') return false;
          ++p_;
          next = Next::kValue;
          break;
        case Next::kCommaOrClose:
          if (c != ',') return false;
          ++p_;
          next = open_.back() == '{' ? Next::kKey : Next::kValue;
          break;
      }
    }
  }

  Key NoteKey() {
    const bool top = open_.size() == 1;
    if (top && Is(name_, "method")) shape_.hasMethod = true;
    if (top && Is(name_, "result")) shape_.hasResult = true;
    if (top && Is(name_, "id")) {
      shape_.hasId = true;
      return Key::kId;
    }
    return Is(name_, "line") ? Key::kLine : Key::kOther;
  }

  // Compared by hand: the library's compare would hand the fuzzer the
  // reader's keys as if the server had compared them.
  static bool Is(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if (text[i] != word[i]) return false;
    return true;
  }

  // A string, a number, true, false or null, the value of key.
  bool Scalar(Key key) {
    const char c = *p_;
    if (c == '"') return String(nullptr);
    if (c == '-' || (c >= '0' && c <= '9')) return Number(key);
    for (std::string_view word : {"true", "false", "null"})
      if (size_t(end_ - p_) >= word.size() && Is(std::string_view(p_, word.size()), word)) {
        p_ += word.size();
        return true;
      }
    return false;
  }

  bool Number(Key key) {
    const char* start = p_;
    if (*p_ == '-') ++p_;
    if (p_ == end_) return false;
    if (*p_ == '0') ++p_;
    else if (!Digits()) return false;
    bool whole = true;
    if (p_ < end_ && *p_ == '.') {
      ++p_;
      whole = false;
      if (!Digits()) return false;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      whole = false;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!Digits()) return false;
    }
    if (!whole) {
      if (key == Key::kLine) shape_.lineOutside = true;
      // One that overflows a double is refused, as the server's parser does.
      number_.assign(start, p_);
      return std::isfinite(std::strtod(number_.c_str(), nullptr));
    }
    // A whole number beyond 64 bits counts as none.
    bool fits = true;
    uint64_t magnitude = 0;
    for (const char* d = *start == '-' ? start + 1 : start; fits && d < p_; ++d) {
      fits = magnitude <= (UINT64_MAX - uint64_t(*d - '0')) / 10;
      magnitude = magnitude * 10 + uint64_t(*d - '0');
    }
    const bool negative = *start == '-' && magnitude != 0;
    if (key == Key::kLine && (!fits || negative || magnitude >= lineBound_))
      shape_.lineOutside = true;
    if (key == Key::kId && fits &&
        (negative ? magnitude <= uint64_t(INT64_MAX) + 1 : magnitude <= uint64_t(INT64_MAX))) {
      shape_.idIsInteger = true;
      shape_.id = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    }
    return true;
  }

  bool Digits() {
    const char* start = p_;
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    return p_ > start;
  }

  // From the opening quote past the closing one; the characters go into
  // text when it is given.
  bool String(std::string* text) {
    if (text) text->clear();
    ++p_;
    for (;;) {
      // A run of printable ASCII other than a quote or a backslash at once.
      const char* run = p_;
      while (p_ < end_ && kPlain[uint8_t(*p_)]) ++p_;
      if (text) text->append(run, size_t(p_ - run));
      if (p_ == end_) return false;
      const uint8_t c = uint8_t(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!Escape(text)) return false;
        continue;
      }
      const char* start = p_;
      if (!Utf8()) return false;
      if (text) text->append(start, size_t(p_ - start));
    }
  }

  bool Escape(std::string* text) {
    if (end_ - p_ < 2) return false;
    const char e = p_[1];
    p_ += 2;
    const char* simple = "\"\\/bfnrt";
    const char* plain = "\"\\/\b\f\n\r\t";
    for (int i = 0; i < 8; ++i)
      if (e == simple[i]) {
        if (text) *text += plain[i];
        return true;
      }
    if (e != 'u') return false;
    uint32_t code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate alone
    if (code >= 0xD800 && code <= 0xDBFF) {
      uint32_t low = 0;
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (text) AppendUtf8(*text, code);
    return true;
  }

  bool Hex4(uint32_t& code) {
    if (end_ - p_ < 4) return false;
    for (int i = 0; i < 4; ++i, ++p_) {
      const char h = *p_;
      const int digit = h >= '0' && h <= '9'   ? h - '0'
                        : h >= 'a' && h <= 'f' ? h - 'a' + 10
                        : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      code = code * 16 + uint32_t(digit);
    }
    return true;
  }

  static void AppendUtf8(std::string& text, uint32_t code) {
    if (code < 0x80) {
      text += char(code);
    } else if (code < 0x800) {
      text += char(0xC0 | code >> 6);
      text += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      text += char(0xE0 | code >> 12);
      text += char(0x80 | (code >> 6 & 0x3F));
      text += char(0x80 | (code & 0x3F));
    } else {
      text += char(0xF0 | code >> 18);
      text += char(0x80 | (code >> 12 & 0x3F));
      text += char(0x80 | (code >> 6 & 0x3F));
      text += char(0x80 | (code & 0x3F));
    }
  }

  // One UTF-8 character from U+0080 up: its shortest form, no surrogates,
  // nothing beyond U+10FFFF.
  bool Utf8() {
    const uint8_t lead = uint8_t(*p_);
    int more = 0;
    uint8_t low = 0x80, high = 0xBF;  // of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) more = 1;
    else if (lead >= 0xE0 && lead <= 0xEF) more = 2;
    else if (lead >= 0xF0 && lead <= 0xF4) more = 3;
    else return false;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (end_ - p_ <= more) return false;
    for (int i = 1; i <= more; ++i) {
      const uint8_t b = uint8_t(p_[i]);
      if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return false;
    }
    p_ += 1 + more;
    return true;
  }

  void SkipBlanks() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }

  // The bytes that stand for themselves in a string.
  static constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[size_t(c)] = c != '"' && c != '\\';
    return plain;
  }();

  const char* p_ = nullptr;
  const char* end_ = nullptr;
  uint64_t lineBound_ = UINT64_MAX;
  JsonShape shape_;
  std::vector<char> open_;  // the objects and arrays open, innermost last
  std::string name_;        // the last key
  std::string number_;      // the last number that is not whole
};

#ifdef __clang__
#pragma clang attribute pop
#endif

}  // namespace fuzzing
