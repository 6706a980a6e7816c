#include "platform/net/MailParameters.h"

#include <string_view>

#include "platform/base/Strings.h"
#include "platform/net/MailHeaders.h"
#include "platform/net/PercentEncoding.h"

namespace net {
namespace {

// Whether a file name goes as a quoted parameter exactly as it is.
bool isPlainName(const std::string& name) {
    return !name.empty() && name.size() <= 60 && isPlainHeaderText(name) &&
           name.find_first_of("\"\\") == std::string::npos;
}

}  // namespace

// A MIME type fit for a Content-Type line: type "/" subtype, and the
// "name=value" parameters given with it that are tokens (a name or file
// name parameter is left out: the attachment's own name is written). A type
// that is not of that form (a line break above all) is sent as
// "application/octet-stream".
// RFC 2045, 5.1 Syntax of the Content-Type Header Field (type, subtype, token): https://www.rfc-editor.org/rfc/rfc2045#section-5.1
std::vector<std::string> safeMimeType(const std::string& type) {
    static const std::string specials = "()<>@,;:\\\"/[]?=";
    auto isToken = [](std::string_view t) {
        if (t.empty()) return false;
        for (unsigned char c : t)
            if (c <= 0x20 || c >= 0x7F || specials.find(static_cast<char>(c)) != std::string::npos) return false;
        return true;
    };
    auto pieces = [](std::string_view t, char sep) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (;;) {
            const std::size_t at = t.find(sep, start);
            out.emplace_back(base::trim(t.substr(start, at == std::string_view::npos ? at : at - start), " \t"));
            if (at == std::string_view::npos) return out;
            start = at + 1;
        }
    };
    for (unsigned char c : type)
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') return {"application/octet-stream"};
    std::vector<std::string> parts = pieces(type, ';');
    std::size_t slash = parts[0].find('/');
    if (slash == std::string::npos || !isToken(std::string_view(parts[0]).substr(0, slash)) ||
        !isToken(std::string_view(parts[0]).substr(slash + 1)))
        return {"application/octet-stream"};
    std::vector<std::string> out{parts[0]};
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::size_t eq = parts[i].find('=');
        if (eq == std::string::npos) continue;
        std::string key(base::trim(std::string_view(parts[i]).substr(0, eq), " \t"));
        std::string value(base::trim(std::string_view(parts[i]).substr(eq + 1), " \t"));
        const std::string lowered = base::toLowerASCII(key);
        if (!isToken(key) || !isToken(value) || lowered.rfind("name", 0) == 0 || lowered.rfind("filename", 0) == 0)
            continue;
        key += '=';
        key += value;
        out.push_back(std::move(key));
    }
    return out;
}

// A file name fit for a quoted MIME parameter, for readers that know no
// other form: no quotes, backslashes or controls, "_" for each byte that is
// not ASCII, and nothing a reader would decode as an encoded word ("=?").
// RFC 2183, 2.3 The Filename Parameter, as a quoted-string of RFC 2045, 5.1: https://www.rfc-editor.org/rfc/rfc2183#section-2.3
std::string quotedName(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
        out += !isAscii(std::string(1, c)) || (c == '?' && !out.empty() && out.back() == '=') ? '_' : c;
    }
    return out.empty() ? "attachment" : out;
}

// key="name" for a plain name, else its RFC 2231 form (UTF-8, percent-
// escaped but the attribute characters; RFC 2231, 4 and 7:
// https://www.rfc-editor.org/rfc/rfc2231#section-4), in numbered sections of at most 50 characters when long, so
// that every header line stays within 78.
// RFC 2231, 3 Parameter Value Continuations and 4 Parameter Value Character Set: https://www.rfc-editor.org/rfc/rfc2231#section-3
std::vector<std::string> nameParameters(const std::string& key, const std::string& name) {
    if (isPlainName(name)) return {key + "=\"" + name + "\""};
    std::vector<std::string> pieces{""};
    for (char c : name) {
        const std::string one = percentEncode(std::string_view(&c, 1), EncodeSet::AttrChar);
        if (pieces.back().size() + one.size() > 50) pieces.emplace_back();
        pieces.back() += one;
    }
    if (pieces.size() == 1) return {key + "*=UTF-8''" + pieces[0]};
    std::vector<std::string> out;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        out.push_back(key + "*" + std::to_string(i) + "*=" + (i == 0 ? "UTF-8''" : "") + pieces[i]);
    return out;
}

}  // namespace net
