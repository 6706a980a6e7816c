#include "platform/net/PercentEncoding.h"

#include "platform/base/Strings.h"
#include "platform/base/UTF8.h"

namespace net {
namespace {

constexpr const char* kHex = base::kUpperHexDigits;

bool isASCIIAlphanumeric(unsigned char c) { return base::isASCIIAlphanumeric(static_cast<char>(c)); }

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
    // RFC 6068, 2: an address in the "to" of a mailto URI, which keeps the
    // unreserved characters, "@" and the sub-delims but "&" (which starts the
    // next header field) and "," (which separates the addresses).
    case EncodeSet::MailtoAddress:
        return !(isASCIIAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '@' || c == '!' ||
                 c == '$' || (c >= '\'' && c <= '+') || c == ';' || c == '=');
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

std::string percentEncodeUnreserved(std::string_view text) { return percentEncode(text, EncodeSet::Unreserved); }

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
        if (escape) appendPercentEscape(out, c);
        else out += ch;
    }
    return out;
}

bool startsPercentEscape(std::string_view bytes, std::size_t i) {
    return i + 2 < bytes.size() && bytes[i] == '%' && base::isASCIIHexDigit(bytes[i + 1]) &&
           base::isASCIIHexDigit(bytes[i + 2]);
}

std::string percentEncodeForURL(std::string_view bytes, EncodeSet set) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '%' ? !startsPercentEscape(bytes, i) : inEncodeSet(c, set) || isForbiddenInURL(c))
            appendPercentEscape(out, c);
        else out += static_cast<char>(c);
    }
    return out;
}

// https://url.spec.whatwg.org/#percent-decode
std::string percentDecode(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (startsPercentEscape(bytes, i)) {
            out += static_cast<char>(base::hexDigitValue(bytes[i + 1]) * 16 + base::hexDigitValue(bytes[i + 2]));
            i += 2;
        } else {
            out += bytes[i];
        }
    }
    return out;
}

std::optional<std::string> replacingPercentEscapes(std::string_view text) {
    for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 1))
        if (!startsPercentEscape(text, i)) return std::nullopt;
    std::string out = percentDecode(text);
    if (!base::isValidUTF8(out)) return std::nullopt;
    return out;
}

std::string formDecode(std::string_view text) {
    std::string plus(text);
    for (char& c : plus)
        if (c == '+') c = ' ';
    return percentDecode(plus);
}

}  // namespace net
