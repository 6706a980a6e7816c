#include "sharing/json/VXJsonParser.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/base/Format.h"
#include "platform/base/Strings.h"
#include "platform/base/UTF8.h"
#include "sharing/json/VXJsonNumbers.h"

// The parser's scanners of literals, numbers and strings, and the byte-level
// helpers they share.

namespace {

bool isDigit(unsigned char c) { return base::isASCIIDigit(static_cast<char>(c)); }
int hexValue(unsigned char c) { return base::hexDigitValue(static_cast<char>(c)); }

// The length of the well-formed UTF-8 sequence at p (lead byte >= 0x80), or 0
// when it is malformed: overlong, a surrogate, above U+10FFFF or cut short.
// RFC 8259, 8.1. Character Encoding (UTF-8, RFC 3629): https://www.rfc-editor.org/rfc/rfc8259#section-8.1
std::size_t utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char b = p[0];
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        else if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        else if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < n) return 0;
    if (p[1] < lo || p[1] > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return n;
}

// Where, among the eight bytes of x (in memory order), the first one lies
// that ends a run of a string (a byte below 0x20, a double quote, a
// backslash, or a byte from 0x80 up); 8 when none does.
inline unsigned firstSpecialByte(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const std::uint64_t quote = x ^ (ones * '"');
    const std::uint64_t backslash = x ^ (ones * '\\');
    // Each term marks a byte by its top bit; the lowest marked byte is
    // exact (borrows only spill into the bytes above it).
    const std::uint64_t special =
        (((x - ones * 0x20) & ~x) | ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) | x) & highs;
    if (special == 0) return 8;
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<unsigned>(std::countr_zero(special)) >> 3;
    else return static_cast<unsigned>(std::countl_zero(special)) >> 3;
}

// Passes over plain ASCII eight bytes at a time: the first control
// character, quote, backslash or non-ASCII byte from p on, or where fewer
// than eight bytes are left before end.
inline const unsigned char* skipPlainAscii(const unsigned char* p, const unsigned char* end) {
    while (end - p >= 8) {
        std::uint64_t x;
        std::memcpy(&x, p, sizeof x);
        const unsigned k = firstSpecialByte(x);
        p += k;
        if (k < 8) break;
    }
    return p;
}

// True when all eight bytes of x (in memory order) are digits (the scan of
// big-endian machines; little-endian ones count the leading digits instead).
[[maybe_unused]] inline bool eightDigits(std::uint64_t x) {
    return ((x & 0xF0F0F0F0F0F0F0F0ull) | (((x + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) ==
           0x3333333333333333ull;
}

// The number that eight digit values (0 to 9 each, the first digit at the
// lowest address) spell.
inline std::uint64_t eightDigitsValue(std::uint64_t values) {
    std::uint64_t v = values;
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    v = (v * 10) + (v >> 8);
    v = (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
         (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
        32;
    return v;
}

// How many of the eight bytes of x (in memory order) are digits before the
// first one that is not; 8 when all are. A carry out of a byte that is no
// digit spills only into the bytes after it, so the count stays exact.
inline unsigned leadingDigits(std::uint64_t x) {
    constexpr std::uint64_t highNibbles = 0xF0F0F0F0F0F0F0F0ull;
    constexpr std::uint64_t threes = 0x3030303030303030ull;
    const std::uint64_t other = ((x & highNibbles) ^ threes) | (((x + 0x0606060606060606ull) & highNibbles) ^ threes);
    if (other == 0) return 8;
    return static_cast<unsigned>(std::countr_zero(other)) >> 3;
}

constexpr std::uint64_t powersOf10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// How many of the eight digit values (first at the lowest address) are
// zeros before the first non-zero one; 8 when all are.
inline int leadingZeroDigits(std::uint64_t values) {
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(values) >> 3;
    else return std::countl_zero(values) >> 3;
}

unsigned decodeUTF8(const unsigned char* p, std::size_t n) {
    if (n == 2) return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    if (n == 3) return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
}

}  // namespace

// RFC 8259, 3. Values (false, null, true): https://www.rfc-editor.org/rfc/rfc8259#section-3
bool VXJsonParser::scanLiteral(std::string_view rest, const char* error) {
    if (static_cast<std::size_t>(end_ - c_) >= rest.size() &&
        std::string_view(reinterpret_cast<const char*>(c_), rest.size()) == rest) {
        c_ += rest.size();
        return true;
    }
    addErrorWithCode(VXJsonErrorCode::Parse, error);
    return false;
}

// RFC 8259, 6. Numbers: https://www.rfc-editor.org/rfc/rfc8259#section-6
bool VXJsonParser::scanNumber() {
    // The digits are gathered into a binary mantissa while they are
    // checked, so that the common numbers need no second pass.
    const unsigned char* const start = c_;
    const unsigned char* const end = end_;
    const unsigned char* p = start;
    auto at = [&p, end]() -> unsigned char { return p < end ? *p : 0; };
    VXJsonNumberParts parts;
    long significant = 0;  // parts.significant, kept in a register while the digits are read
    if (at() == '-') {
        parts.negative = true;
        ++p;
    }
    // Every digit from the first non-zero one on counts as significant,
    // leading zeros of a fraction do not. Whether a non-zero digit came
    // before is told by the count, never by the mantissa: past 19 digits it
    // wraps, and may wrap to exactly zero (a multiple of 2^64).
    // Up to eight digits at a time while eight bytes follow, then one at a
    // time.
    auto digits = [&](long& places) __attribute__((always_inline)) {
        if constexpr (std::endian::native == std::endian::little) {
            while (end - p >= 8) {
                std::uint64_t x;
                std::memcpy(&x, p, sizeof x);
                const unsigned k = leadingDigits(x);
                if (k == 0) return;
                // The k digits moved to the top bytes, below them zeros:
                // the same number, spelled with eight digits.
                const std::uint64_t values = (x - 0x3030303030303030ull) << (8 * (8 - k));
                const std::uint64_t chunk = eightDigitsValue(values);
                // Until a non-zero digit came, the run counts from its first
                // non-zero one (a run of zeros, eight leading zeros, adds
                // nothing); after, every digit counts.
                significant += significant != 0 ? static_cast<long>(k) : 8 - leadingZeroDigits(values);
                parts.mantissa = parts.mantissa * powersOf10[k] + chunk;
                places += k;
                p += k;
                if (k < 8) return;
            }
        } else {
            while (end - p >= 8) {
                std::uint64_t x;
                std::memcpy(&x, p, sizeof x);
                if (!eightDigits(x)) break;
                const std::uint64_t values = x - 0x3030303030303030ull;
                const std::uint64_t chunk = eightDigitsValue(values);
                significant += significant != 0 ? 8 : 8 - leadingZeroDigits(values);
                parts.mantissa = parts.mantissa * 100000000u + chunk;
                places += 8;
                p += 8;
            }
        }
        unsigned d;
        while (p < end && (d = static_cast<unsigned>(*p) - '0') <= 9) {
            parts.mantissa = parts.mantissa * 10 + d;
            significant += significant != 0 || d != 0;
            ++places;
            ++p;
        }
    };
    long places = 0;
    if (at() == '0') {
        ++p;
        if (isDigit(at())) {
            c_ = p;
            addErrorWithCode(VXJsonErrorCode::BadNumber, "Leading 0 disallowed in number");
            return false;
        }
    } else if (!isDigit(at())) {
        c_ = p;
        addErrorWithCode(VXJsonErrorCode::BadNumber, "No digits after initial minus");
        return false;
    } else {
        digits(places);
    }
    if (at() == '.') {
        ++p;
        if (!isDigit(at())) {
            c_ = p;
            addErrorWithCode(VXJsonErrorCode::BadNumber, "No digits after decimal point");
            return false;
        }
        long fraction = 0;
        digits(fraction);
        parts.exponent -= fraction;
    } else if (at() != 'e' && at() != 'E' && significant <= 19) {
        // A whole number, the commonest kind, never out of range: made where
        // it stays at once.
        c_ = p;
        VXJsonDecimalFromWhole(parts.mantissa, parts.negative, *values_.emplace_back(base::Decimal{}).v_.asNumber());
        return true;
    }
    if (at() == 'e' || at() == 'E') {
        ++p;
        bool negativeExponent = false;
        if (at() == '+' || at() == '-') negativeExponent = *p++ == '-';
        if (!isDigit(at())) {
            c_ = p;
            addErrorWithCode(VXJsonErrorCode::BadNumber, "No digits after exponent");
            return false;
        }
        long e = 0;
        while (isDigit(at())) {
            if (e <= 100000) e = e * 10 + (*p - '0');
            ++p;
        }
        if (e > 10000) significant = 99;  // the exact slow path, as for the text
        parts.exponent += negativeExponent ? -e : e;
    }
    c_ = p;
    parts.significant = significant;
    parts.text = std::string_view(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p - start));
    // Made where it stays, a field at a time.
    base::Decimal& d = *values_.emplace_back(base::Decimal{}).v_.asNumber();
    VXJsonDecimalFromParts(parts, d);
    if (d.isNaN()) {
        // Out of the decimal's range (an exponent far beyond 127).
        values_.dropMoved(values_.size() - 1);
        addErrorWithCode(VXJsonErrorCode::BadNumber, "Failed creating decimal instance");
        return false;
    }
    return true;
}

// RFC 8259, 4. Objects (the member's name, a string): https://www.rfc-editor.org/rfc/rfc8259#section-4
const VXJsonKey::Header* VXJsonParser::scanKey() {
    // Most keys are short plain ASCII: a key of up to seven such bytes ends
    // with its quote within the eight bytes read at once, which are then
    // its first bytes too.
    if constexpr (std::endian::native == std::endian::little) {
        if (end_ - c_ >= 8) {
            std::uint64_t x;
            std::memcpy(&x, c_, sizeof x);
            const unsigned k = firstSpecialByte(x);
            if (k < 8 && c_[k] == '"') {
                const std::string_view text(reinterpret_cast<const char*>(c_), k);
                c_ += k + 1;
                return regionKey(text, x & ((std::uint64_t{1} << (8 * k)) - 1));
            }
        }
    }
    std::string_view text;
    if (!scanString(text)) return nullptr;
    std::uint64_t first = 0;
    if (text.size() >= 8 && std::endian::native == std::endian::little) {
        std::memcpy(&first, text.data(), sizeof first);
    } else {
        for (std::size_t i = 0; i < text.size() && i < 8; ++i)
            first |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    return regionKey(text, first);
}

// RFC 8259, 7. Strings: https://www.rfc-editor.org/rfc/rfc8259#section-7
bool VXJsonParser::scanString(std::string_view& text) {
    // Most strings hold no escape: their text is the input up to the quote.
    const unsigned char* const start = c_;
    const unsigned char* const end = end_;
    const unsigned char* p = start;
    for (;;) {
        p = skipPlainAscii(p, end);
        if (p == end) break;
        const unsigned char b = *p;
        if (b < 0x80) {
            if (b < 0x20 || b == '"' || b == '\\') break;
            ++p;
            continue;
        }
        const std::size_t n = utf8SequenceLength(p, end);
        if (n == 0) break;  // reported by the full scan below
        p += n;
    }
    if (p < end && *p == '"') {
        text = std::string_view(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p - start));
        c_ = p + 1;
    } else {
        scratch_.clear();
        if (!scanRestOfString(scratch_)) return false;
        text = scratch_;
    }
    if (text.size() > 0xFFFFFFFFu) {
        addErrorWithCode(VXJsonErrorCode::Parse, "String too long");
        return false;
    }
    return true;
}

bool VXJsonParser::scanRestOfString(std::string& out) {
    do {
        // The longest run that needs no decoding goes in at once; plain
        // ASCII is passed over eight bytes at a time.
        const unsigned char* const start = c_;
        const unsigned char* const end = end_;
        const unsigned char* p = start;
        while (p < end) {
            p = skipPlainAscii(p, end);
            if (p == end) break;
            const unsigned char b = *p;
            if (b < 0x20 || b == '"' || b == '\\') break;
            if (b < 0x80) {
                ++p;
                continue;
            }
            const std::size_t n = utf8SequenceLength(p, end);
            if (n == 0) {
                c_ = p;
                addErrorWithCode(VXJsonErrorCode::Unicode, "Broken unicode character");
                return false;
            }
            p += n;
        }
        c_ = p;
        out.append(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p - start));

        const unsigned char b = current();
        if (b == '"') {
            ++c_;
            return true;
        }
        if (b == '\\') {
            ++c_;
            const unsigned char e = current();
            switch (e) {
            case '"':
            case '\\':
            case '/': out += static_cast<char>(e); break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                ++c_;
                unsigned cp = 0;
                if (!scanUnicodeChar(cp)) {
                    addErrorWithCode(VXJsonErrorCode::Unicode, "Broken unicode character");
                    return false;
                }
                base::appendUTF8(out, cp);
                continue;  // the position is already past the escape
            }
            default: {
                // Name the character after the backslash by its code point.
                unsigned code = e;
                if (e >= 0x80) {
                    const std::size_t n = utf8SequenceLength(c_, end_);
                    if (n) code = decodeUTF8(c_, n);
                }
                addErrorWithCode(VXJsonErrorCode::Escape, base::format("Illegal escape sequence '0x%x'", code));
                return false;
            }
            }
            ++c_;
        } else {
            addErrorWithCode(VXJsonErrorCode::ControlCharacter,
                             base::format("Unescaped control character '0x%x'", static_cast<unsigned>(b)));
            return false;
        }
    } while (current() != 0);
    addErrorWithCode(VXJsonErrorCode::EndOfInput, "Unexpected EOF while parsing string");
    return false;
}

// RFC 8259, 7. Strings (the four hex digits of a \u escape): https://www.rfc-editor.org/rfc/rfc8259#section-7
bool VXJsonParser::scanHexQuad(unsigned& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        const int h = hexValue(current());
        if (h < 0) {
            addErrorWithCode(VXJsonErrorCode::Unicode, "Missing hex digit in quad");
            return false;
        }
        value = value * 16 + static_cast<unsigned>(h);
        ++c_;
    }
    return true;
}

// RFC 8259, 7. Strings (a character escaped as a UTF-16 surrogate pair): https://www.rfc-editor.org/rfc/rfc8259#section-7
bool VXJsonParser::scanUnicodeChar(unsigned& codePoint) {
    unsigned hi = 0;
    if (!scanHexQuad(hi)) {
        addErrorWithCode(VXJsonErrorCode::Unicode, "Missing hex quad");
        return false;
    }
    if (hi >= 0xD800 && hi <= 0xDBFF) {
        unsigned lo = 0;
        bool haveLow = false;
        if (current() == '\\' && end_ - c_ >= 2 && c_[1] == 'u') {
            c_ += 2;
            haveLow = scanHexQuad(lo);
        }
        if (!haveLow) {
            addErrorWithCode(VXJsonErrorCode::Unicode, "Missing low character in surrogate pair");
            return false;
        }
        if (lo < 0xDC00 || lo > 0xDFFF) {
            addErrorWithCode(VXJsonErrorCode::Unicode, "Invalid low surrogate char");
            return false;
        }
        codePoint = 0x10000 + (hi - 0xD800) * 0x400 + (lo - 0xDC00);
    } else if (hi >= 0xDC00 && hi <= 0xDFFF) {
        addErrorWithCode(VXJsonErrorCode::Unicode, "Invalid high character in surrogate pair");
        return false;
    } else {
        codePoint = hi;
    }
    return true;
}
