#include "platform/html/Microsyntaxes.h"

#include <algorithm>

#include "platform/base/Strings.h"

namespace html {

// The text with its runs of HTML's whitespace made one space, and none at
// either end.
std::string collapse(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    for (;;) {
        while (i < s.size() && base::isASCIIWhitespace(s[i])) ++i;
        const std::size_t word = i;
        while (i < s.size() && !base::isASCIIWhitespace(s[i])) ++i;
        if (i == word) return out;
        if (!out.empty()) out += ' ';
        out.append(s.substr(word, i - word));
    }
}

// HTML's rules for parsing non-negative integers (a <select>'s size): none
// when no digit comes first after blanks and an optional "+".
std::optional<long> nonNegativeInteger(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && base::isASCIIWhitespace(s[i])) ++i;
    if (i < s.size() && s[i] == '+') ++i;
    if (i >= s.size() || !base::isASCIIDigit(s[i])) return std::nullopt;
    long value = 0;
    for (; i < s.size() && base::isASCIIDigit(s[i]); ++i) value = std::min(value * 10 + (s[i] - '0'), 1L << 30);
    return value;
}

}  // namespace html
