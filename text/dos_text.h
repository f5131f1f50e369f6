#pragma once
// Small text helpers for DOS names and messages. Letters are ASCII only: the
// bytes are code page 437, and case is folded for 'a' to 'z' alone.
#include <string>
#include <string_view>

namespace platform {

constexpr char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
std::string UpperAscii(std::string text);

// Whether text holds a wildcard, "*" or "?".
bool HasWildcard(std::string_view text);

// The text without its carets (each "^" switches the highlight).
std::string WithoutCarets(std::string_view text);

}  // namespace platform
