#pragma once
// Trimming text, ASCII character classes and ASCII case. Each trimming caller names the characters it strips, because the
// formats differ in what counts as blank: an HTTP header allows spaces and
// tabs, a line read from a file may still end in a carriage return.
#include <string>
#include <string_view>

namespace base {

// Spaces and tabs: the blanks of HTTP headers and cookies.
inline constexpr std::string_view kSpacesAndTabs = " \t";
// Every character std::isspace accepts in the C locale.
inline constexpr std::string_view kWhitespace = " \t\n\v\f\r";

// The text without the leading characters found in chars.
inline std::string_view trimLeft(std::string_view text, std::string_view chars) {
    std::size_t b = text.find_first_not_of(chars);
    return b == std::string_view::npos ? std::string_view() : text.substr(b);
}

// The text without the trailing characters found in chars.
inline std::string_view trimRight(std::string_view text, std::string_view chars) {
    std::size_t e = text.find_last_not_of(chars);
    return e == std::string_view::npos ? std::string_view() : text.substr(0, e + 1);
}

// The text without the leading and trailing characters found in chars.
inline std::string trim(std::string_view text, std::string_view chars) {
    return std::string(trimRight(trimLeft(text, chars), chars));
}

// ASCII character classes and case, as the formats this program reads
// define them: independent of the C locale, and never touching bytes past
// 0x7F (so UTF-8 text passes through unchanged).
constexpr bool isASCIIDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isASCIIUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isASCIILower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isASCIIAlpha(char c) { return isASCIIUpper(c) || isASCIILower(c); }
constexpr bool isASCIIAlphanumeric(char c) { return isASCIIAlpha(c) || isASCIIDigit(c); }
constexpr bool isASCIIHexDigit(char c) { return isASCIIDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Tab, line feed, form feed, carriage return and space: the blanks of HTML
// and of the URL standard.
constexpr bool isASCIIWhitespace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
// The value of a hex digit, or -1 for any other character.
constexpr int hexDigitValue(char c) {
    if (isASCIIDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The hex digits: upper case for percent escapes, lower case for hex dumps,
// digests and JSON's \u escapes.
inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";
inline constexpr char kLowerHexDigits[] = "0123456789abcdef";

constexpr char toLowerASCII(char c) { return isASCIIUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char toUpperASCII(char c) { return isASCIILower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
inline std::string toLowerASCII(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = toLowerASCII(c);
    return out;
}
inline std::string toUpperASCII(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = toUpperASCII(c);
    return out;
}
constexpr bool equalsIgnoringASCIICase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (toLowerASCII(a[i]) != toLowerASCII(b[i])) return false;
    return true;
}
constexpr bool startsWithIgnoringASCIICase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoringASCIICase(text.substr(0, prefix.size()), prefix);
}

}  // namespace base
