#include "platform/net/HostParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/base/IcuLibrary.h"
#include "platform/base/Strings.h"
#include "platform/base/UTF8.h"
#include "platform/net/PercentEncoding.h"

namespace net {
namespace {

// One number of a dotted IPv4 address: decimal, octal ("0" first) or
// hexadecimal ("0x" first). Values beyond 2^32 saturate (they are refused).
// IPv4 number parser: https://url.spec.whatwg.org/#ipv4-number-parser
std::optional<std::uint64_t> ipv4Number(std::string_view part) {
    if (part.empty()) return std::nullopt;
    int radix = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        radix = 16;
        part.remove_prefix(2);
    } else if (part.size() >= 2 && part[0] == '0') {
        radix = 8;
        part.remove_prefix(1);
    }
    std::uint64_t value = 0;
    for (char ch : part) {
        const bool ok = radix == 16   ? base::isASCIIHexDigit(ch)
                        : radix == 10 ? base::isASCIIDigit(ch)
                                      : ch >= '0' && ch <= '7';
        if (!ok) return std::nullopt;
        value = std::min<std::uint64_t>(
            value * static_cast<unsigned>(radix) + static_cast<unsigned>(base::hexDigitValue(ch)),
            std::uint64_t{1} << 40);
    }
    return value;
}

std::vector<std::string_view> splitDots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

// A host whose last label is a number is an IPv4 address (or no host).
// Ends in a number checker: https://url.spec.whatwg.org/#ends-in-a-number-checker
bool endsInNumber(std::string_view host) {
    auto parts = splitDots(host);
    if (parts.back().empty()) {
        if (parts.size() == 1) return false;
        parts.pop_back();
    }
    const std::string_view last = parts.back();
    if (!last.empty() && std::all_of(last.begin(), last.end(), [](char c) { return base::isASCIIDigit(c); }))
        return true;
    return ipv4Number(last).has_value();
}

// IPv4 parser: https://url.spec.whatwg.org/#concept-ipv4-parser
std::optional<std::string> ipv4(std::string_view host) {
    auto parts = splitDots(host);
    if (parts.back().empty() && parts.size() > 1) parts.pop_back();
    if (parts.size() > 4) return std::nullopt;
    std::vector<std::uint64_t> numbers;
    for (std::string_view part : parts) {
        auto n = ipv4Number(part);
        if (!n) return std::nullopt;
        numbers.push_back(*n);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        if (numbers[i] > 255) return std::nullopt;
    if (numbers.back() >= (std::uint64_t{1} << (8 * (5 - numbers.size())))) return std::nullopt;
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
    // IPv4 serializer: https://url.spec.whatwg.org/#concept-ipv4-serializer
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
           std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

// The text between the brackets of an IPv6 host, written back in its
// shortest form (lower case, the first longest run of zeros as "::").
// IPv6 parser: https://url.spec.whatwg.org/#concept-ipv6-parser
std::optional<std::string> ipv6(std::string_view in) {
    std::array<unsigned, 8> address{};
    int piece = 0;
    std::optional<int> compress;
    std::size_t p = 0;
    auto at = [&](std::size_t k) { return k < in.size() ? static_cast<unsigned char>(in[k]) : -1; };
    if (at(p) == ':') {
        if (at(p + 1) != ':') return std::nullopt;
        p += 2;
        compress = ++piece;
    }
    while (at(p) != -1) {
        if (piece == 8) return std::nullopt;
        if (at(p) == ':') {
            if (compress) return std::nullopt;
            ++p;
            compress = ++piece;
            continue;
        }
        unsigned value = 0;
        std::size_t length = 0;
        while (length < 4 && base::isASCIIHexDigit(static_cast<char>(at(p)))) {
            value = value * 16 + static_cast<unsigned>(base::hexDigitValue(static_cast<char>(at(p))));
            ++p;
            ++length;
        }
        if (at(p) == '.') {
            // An IPv4 address in the last two pieces.
            if (length == 0) return std::nullopt;
            p -= length;
            if (piece > 6) return std::nullopt;
            int numbersSeen = 0;
            while (at(p) != -1) {
                std::optional<unsigned> part;
                if (numbersSeen > 0) {
                    if (at(p) == '.' && numbersSeen < 4) ++p;
                    else return std::nullopt;
                }
                if (!base::isASCIIDigit(static_cast<char>(at(p)))) return std::nullopt;
                while (base::isASCIIDigit(static_cast<char>(at(p)))) {
                    const auto digit = static_cast<unsigned>(at(p) - '0');
                    if (!part) part = digit;
                    else if (*part == 0) return std::nullopt;
                    else part = *part * 10 + digit;
                    if (*part > 255) return std::nullopt;
                    ++p;
                }
                address[static_cast<std::size_t>(piece)] = address[static_cast<std::size_t>(piece)] * 0x100 + *part;
                ++numbersSeen;
                if (numbersSeen == 2 || numbersSeen == 4) ++piece;
            }
            if (numbersSeen != 4) return std::nullopt;
            break;
        }
        if (at(p) == ':') {
            ++p;
            if (at(p) == -1) return std::nullopt;
        } else if (at(p) != -1) {
            return std::nullopt;
        }
        address[static_cast<std::size_t>(piece++)] = value;
    }
    if (compress) {
        int swaps = piece - *compress;
        piece = 7;
        while (piece != 0 && swaps > 0) {
            std::swap(address[static_cast<std::size_t>(piece)],
                      address[static_cast<std::size_t>(*compress + swaps - 1)]);
            --piece;
            --swaps;
        }
    } else if (piece != 8) {
        return std::nullopt;
    }
    // The first longest run of two or more zero pieces.
    int best = -1, bestLength = 1;
    for (int i = 0; i < 8;) {
        int j = i;
        while (j < 8 && address[static_cast<std::size_t>(j)] == 0) ++j;
        if (j - i > bestLength) {
            best = i;
            bestLength = j - i;
        }
        i = j == i ? i + 1 : j;
    }
    // IPv6 serializer: https://url.spec.whatwg.org/#concept-ipv6-serializer
    std::string out = "[";
    for (int i = 0; i < 8; ++i) {
        if (i == best) {
            out += i == 0 ? "::" : ":";
            i += bestLength - 1;
            continue;
        }
        const unsigned v = address[static_cast<std::size_t>(i)];
        char digits[4];
        out.append(digits, std::to_chars(digits, digits + 4, v, 16).ptr);  // lower case, no leading zeros
        if (i != 7) out += ':';
    }
    return out + "]";
}

// Forbidden host code point: https://url.spec.whatwg.org/#forbidden-host-code-point
bool isForbiddenHostByte(unsigned char c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\r' ||
           std::string_view(" #/:<>?@[\\]^|").find(static_cast<char>(c)) != std::string_view::npos;
}

// Forbidden domain code point: https://url.spec.whatwg.org/#forbidden-domain-code-point
bool isForbiddenDomainByte(unsigned char c) { return isForbiddenHostByte(c) || c < 0x20 || c == '%' || c == 0x7F; }

// A domain name in its ASCII form, as international names are looked up
// (UTS 46, nontransitional, without the STD3 rules, hyphen checks or DNS
// length limits). Nullopt when it has none.
// Domain to ASCII: https://url.spec.whatwg.org/#concept-domain-to-ascii
std::optional<std::string> domainToASCII(const std::string& domain) {
    bool ascii = true;
    for (char c : domain) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        std::string lowered;
        lowered.reserve(domain.size());
        for (char c : domain) lowered += base::toLowerASCII(c);
        bool punycode = false;
        for (std::string_view label : splitDots(lowered)) punycode = punycode || label.substr(0, 4) == "xn--";
        if (!punycode) return lowered;
    }
    const base::IcuFunctions* icu = base::icu();
    static UIDNA* idna = [icu]() -> UIDNA* {
        if (!icu) return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        UIDNA* made =
            icu->uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
        return U_SUCCESS(status) ? made : nullptr;
    }();
    if (!idna || domain.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 4))
        return std::nullopt;
    std::string out(domain.size() * 4 + 64, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length =
        icu->uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<std::int32_t>(domain.size()), out.data(),
                                    static_cast<std::int32_t>(out.size()), &info, &status);
    constexpr std::uint32_t kAllowed = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                       UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                       UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
    if (U_FAILURE(status) || (info.errors & ~kAllowed) != 0 || length <= 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace

// Host parser: https://url.spec.whatwg.org/#concept-host-parser
std::optional<std::string> parseHost(std::string_view input, bool special) {
    if (!input.empty() && input[0] == '[') {
        if (input.back() != ']' || input.size() < 2) return std::nullopt;
        return ipv6(input.substr(1, input.size() - 2));
    }
    if (!special) {
        // Opaque-host parser: https://url.spec.whatwg.org/#concept-opaque-host-parser
        for (char c : input)
            if (isForbiddenHostByte(static_cast<unsigned char>(c))) return std::nullopt;
        return percentEncodeForURL(input, EncodeSet::C0Control);
    }
    auto ascii = domainToASCII(base::validUTF8(percentDecode(input)));
    if (!ascii || ascii->empty()) return std::nullopt;
    for (char c : *ascii)
        if (isForbiddenDomainByte(static_cast<unsigned char>(c))) return std::nullopt;
    if (endsInNumber(*ascii)) return ipv4(*ascii);
    return ascii;
}

}  // namespace net
