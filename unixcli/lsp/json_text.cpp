/*
 * Appends protocol JSON directly to a string the caller owns. Hand-written pieces and the
 * library's serializer write to that same string, so the calls must come in the order of the text,
 * and the string must outlive the JsonText.
 */
#include "unixcli/lsp/json_text.h"

#include <algorithm>
#include <charconv>

namespace unixcli::lsp {
namespace {

void AppendNumber(std::string& out, int64_t n) {
  // The longest int64_t takes 20 characters with its sign, so to_chars always has room.
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

void AppendPosition(std::string& out, Position position) {
  out += R"({"character":)";
  AppendNumber(out, position.character);
  out += R"(,"line":)";
  AppendNumber(out, position.line);
  out += '}';
}

}  // namespace

void AppendRange(std::string& out, Position start, Position end) {
  out += R"({"end":)";
  AppendPosition(out, end);
  out += R"(,"start":)";
  AppendPosition(out, start);
  out += '}';
}

void AppendRange(std::string& out, const DocumentText& text, Span span) {
  // The end is exclusive: it is the position just behind the span's last byte.
  AppendRange(out, text.PositionOf(span.offset), text.PositionOf(span.offset + span.length));
}

JsonText::JsonText(std::string& out)
    : out_(out),
      serializer_(nlohmann::detail::output_adapter<char, std::string>(out), ' ',
                  Json::error_handler_t::replace) {}

void JsonText::String(std::string_view text) {
  // Printable ASCII other than a quote or a backslash stands as it is.
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; })) {
    out_ += '"';
    out_ += text;
    out_ += '"';
    return;
  }
  string_.get_ref<std::string&>().assign(text);  // into the room of the one before
  serializer_.dump(string_, false, false, 0);
}

void JsonText::Number(int64_t n) { AppendNumber(out_, n); }

void JsonText::Value(const Json& value) { serializer_.dump(value, false, false, 0); }

}  // namespace unixcli::lsp
