#include "platform/net/URL.h"

#include "platform/base/Strings.h"
#include "platform/net/PercentEncoding.h"
#include "platform/net/URLParser.h"

namespace net {
namespace {

bool isSchemeChar(char c, bool first) {
    if (base::isASCIIAlpha(c)) return true;
    if (first) return false;
    return base::isASCIIDigit(c) || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::string URL::schemeOf(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    for (std::size_t i = 0; i < colon; ++i)
        if (!isSchemeChar(text[i], i == 0)) return {};
    return base::toLowerASCII(text.substr(0, colon));
}

URL::URL(const std::string& text) {
    if (auto parsed = URLWithString(text)) *this = *parsed;
    else text_ = text;
}

std::optional<URL> URL::URLWithString(const std::string& text) {
    // What the parser would escape or drop is refused instead (see the header).
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (isForbiddenInURL(static_cast<unsigned char>(c))) return std::nullopt;
    for (std::size_t i = text.find('%'); i != std::string::npos; i = text.find('%', i + 1))
        if (!startsPercentEscape(text, i)) return std::nullopt;
    const std::string scheme = schemeOf(text);
    if (scheme.empty()) return std::nullopt;
    // A web address names its host after exactly two slashes.
    if (isSpecialScheme(scheme) && scheme != "file") {
        const std::string_view rest = std::string_view(text).substr(scheme.size() + 1);
        if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/') return std::nullopt;
    }
    const std::optional<URLRecord> record = parseURL(text, nullptr);
    if (!record) return std::nullopt;
    URL u;
    u.valid_ = true;
    u.text_ = text;
    u.scheme_ = record->scheme;
    u.user_ = record->username;
    u.password_ = record->password;
    u.host_ = record->host.value_or("");
    u.port_ = record->port.value_or(0);
    if (record->opaquePath) u.path_ = record->opaque;
    else
        for (const std::string& segment : record->path) u.path_ += "/" + segment;
    u.hasQuery_ = record->query.has_value();
    u.query_ = record->query.value_or("");
    u.fragment_ = record->fragment.value_or("");
    return u;
}

int URL::effectivePort() const {
    if (port_ != 0) return port_;
    if (scheme_ == "http") return 80;
    if (scheme_ == "https") return 443;
    return 0;
}

std::string URL::stringWithoutQuery() const {
    std::size_t end = text_.find_first_of("?#");
    return text_.substr(0, end);
}

std::string URL::stringWithoutCredentials() const {
    if (user_.empty() && password_.empty()) return text_;
    std::size_t start = text_.find("//");
    if (start == std::string::npos) return text_;
    std::size_t at = text_.find('@', start);
    std::size_t authorityEnd = text_.find_first_of("/?#", start + 2);
    if (at == std::string::npos || (authorityEnd != std::string::npos && at > authorityEnd)) return text_;
    return text_.substr(0, start + 2) + text_.substr(at + 1);
}

std::optional<std::string> URL::resolve(std::string_view href, std::string_view base) {
    const std::optional<URLRecord> parsedBase = parseURL(base, nullptr);
    std::optional<URLRecord> url = parseURL(href, parsedBase ? &*parsedBase : nullptr);
    if (!url) return std::nullopt;
    if (url->host)
        for (char c : *url->host)
            if (isForbiddenInURL(static_cast<unsigned char>(c))) return std::nullopt;
    return serializeURL(*url);
}

}  // namespace net
