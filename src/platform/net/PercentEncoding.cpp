#include "platform/net/PercentEncoding.h"

#include "platform/base/UTF8.h"

namespace net {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void appendEscape(std::string& out, unsigned char c) { appendPercentEscape(out, c); }

bool isUnreserved(unsigned char c) { return !inEncodeSet(c, EncodeSet::Unreserved); }

bool isASCIIAlphanumeric(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void appendPercentEscape(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

bool inEncodeSet(unsigned char c, EncodeSet set) {
    // https://url.spec.whatwg.org/#c0-control-percent-encode-set
    if (c < 0x20 || c > 0x7E) return true;
    switch (set) {
    case EncodeSet::C0Control: return false;
    // https://url.spec.whatwg.org/#fragment-percent-encode-set
    case EncodeSet::Fragment: return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    // https://url.spec.whatwg.org/#query-percent-encode-set
    case EncodeSet::Query: return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
    // https://url.spec.whatwg.org/#special-query-percent-encode-set
    case EncodeSet::SpecialQuery: return inEncodeSet(c, EncodeSet::Query) || c == '\'';
    // https://url.spec.whatwg.org/#path-percent-encode-set
    case EncodeSet::Path:
        return inEncodeSet(c, EncodeSet::Query) || c == '?' || c == '^' || c == '`' || c == '{' || c == '}';
    // https://url.spec.whatwg.org/#userinfo-percent-encode-set
    case EncodeSet::Userinfo:
        return inEncodeSet(c, EncodeSet::Path) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' ||
               (c >= '[' && c <= '^') || c == '|';
    // https://url.spec.whatwg.org/#component-percent-encode-set
    case EncodeSet::Component:
        return inEncodeSet(c, EncodeSet::Userinfo) || (c >= '$' && c <= '&') || c == '+' || c == ',';
    // https://url.spec.whatwg.org/#application-x-www-form-urlencoded-percent-encode-set
    case EncodeSet::FormURLEncoded:
        return inEncodeSet(c, EncodeSet::Component) || c == '!' || (c >= '\'' && c <= ')') || c == '~';
    // RFC 3986, 2.3 Unreserved Characters
    case EncodeSet::Unreserved: return !(isASCIIAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~');
    // RFC 5987, 3.2.1: attr-char = ALPHA / DIGIT / "!" / "#" / "$" / "&" / "+" / "-" / "." / "^" / "_" / "`" / "|" / "~"
    case EncodeSet::AttrChar:
        return !(isASCIIAlphanumeric(c) || c == '!' || c == '#' || c == '$' || c == '&' || c == '+' || c == '-' ||
                 c == '.' || c == '^' || c == '_' || c == '`' || c == '|' || c == '~');
    }
    return true;
}

std::string percentEncode(std::string_view bytes, EncodeSet set, bool spaceAsPlus) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (spaceAsPlus && c == ' ') out += '+';
        else if (inEncodeSet(c, set)) appendPercentEscape(out, c);
        else out += ch;
    }
    return out;
}

std::string percentEncodeUnreserved(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) out += ch;
        else appendEscape(out, c);
    }
    return out;
}

bool isForbiddenInURL(unsigned char c) {
    if (c <= 0x20 || c >= 0x7f) return true;
    switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}': return true;
    default: return false;
    }
}

std::string addingPercentEscapes(std::string_view text, std::string_view alsoEscape) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        // '%' starts an escape of its own, so a literal one is escaped too.
        const bool escape = isForbiddenInURL(c) || c == '%' || alsoEscape.find(ch) != std::string_view::npos;
        if (escape) appendEscape(out, c);
        else out += ch;
    }
    return out;
}

std::optional<std::string> replacingPercentEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    if (!base::isValidUTF8(out)) return std::nullopt;
    return out;
}

std::string formDecode(std::string_view text) {
    std::string plus(text);
    for (char& c : plus)
        if (c == '+') c = ' ';
    std::string out;
    out.reserve(plus.size());
    for (std::size_t i = 0; i < plus.size(); ++i) {
        if (plus[i] == '%' && i + 2 < plus.size()) {
            int hi = hexValue(plus[i + 1]), lo = hexValue(plus[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += plus[i];
    }
    return out;
}

}  // namespace net
