// The tokenizer's character reference states: a reference in text or in an
// attribute value decoded where it stands.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/base/Strings.h"
#include "platform/base/UTF8.h"
#include "platform/html/CharacterReferences.h"
#include "platform/html/Tokenizer.h"

namespace html {

namespace {

// What &#128; to &#159; stand for: browsers read them as Windows-1252, the
// encoding such pages were written in (the five it leaves undefined stay).
constexpr std::uint32_t kWindows1252[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                            0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                            0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};

}  // namespace

// Character reference state, with the named and numeric character reference
// states it leads to: https://html.spec.whatwg.org/multipage/parsing.html#character-reference-state
// At an "&": decodes the character reference there (or reads the "&" as
// itself) onto the text or the attribute value being read. A named one is
// looked for no further than the longest name, a numeric one no further
// than its digits, so each character is looked at a bounded number of times.
void Tokenizer::characterReference(bool inAttribute) {
    const auto emit = [&](std::string_view s) {
        if (inAttribute) appendToValue(s);
        else sink_.characters(s);
    };
    const std::size_t n = in_.size();
    const std::size_t at = pos_;
    std::size_t j = at + 1;
    // Named character reference state: https://html.spec.whatwg.org/multipage/parsing.html#named-character-reference-state
    if (j < n && base::isASCIIAlphanumeric(in_[j])) {
        const NamedReference* ref = longestNamedReference(in_.substr(j));
        if (!ref) {
            // Not a reference: the "&" and what follows are text.
            emit("&");
            pos_ = j;
            return;
        }
        const std::size_t end = j + ref->name.size();
        // In an attribute a legacy name without ";" before "=" or a letter
        // or digit stays as written ("?a=1&copy=2").
        if (inAttribute && ref->name.back() != ';' && end < n &&
            (in_[end] == '=' || base::isASCIIAlphanumeric(in_[end])))
            emit(in_.substr(at, end - at));
        else emit(ref->value);
        pos_ = end;
        return;
    }
    // Numeric character reference state, with the hexadecimal and decimal ones
    // it leads to: https://html.spec.whatwg.org/multipage/parsing.html#numeric-character-reference-state
    if (j < n && in_[j] == '#') {
        ++j;
        const bool hex = j < n && (in_[j] == 'x' || in_[j] == 'X');
        if (hex) ++j;
        const std::size_t digits = j;
        std::uint32_t code = 0;
        for (; j < n; ++j) {
            const char c = in_[j];
            std::uint32_t digit = 0;
            if (base::isASCIIDigit(c)) digit = static_cast<std::uint32_t>(c - '0');
            else if (hex && base::isASCIIHexDigit(c)) digit = static_cast<std::uint32_t>(base::hexDigitValue(c));
            else break;
            // Past U+10FFFF the number names no character, however long it is.
            code = std::min<std::uint32_t>(code * (hex ? 16 : 10) + digit, 0x110000);
        }
        if (j == digits) {
            // "&#" or "&#x" without digits is text.
            emit(in_.substr(at, j - at));
            pos_ = j;
            return;
        }
        if (j < n && in_[j] == ';') ++j;
        // Numeric character reference end state: https://html.spec.whatwg.org/multipage/parsing.html#numeric-character-reference-end-state
        // A number that names no character (0, a UTF-16 surrogate, past
        // U+10FFFF) reads as the replacement character.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
        if (code >= 0x80 && code <= 0x9F) code = kWindows1252[code - 0x80];
        std::string decoded;
        base::appendUTF8(decoded, code);
        emit(decoded);
        pos_ = j;
        return;
    }
    emit("&");
    pos_ = j;
}

}  // namespace html
