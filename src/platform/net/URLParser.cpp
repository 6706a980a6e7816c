#include "platform/net/URLParser.h"

#include <algorithm>

#include "platform/base/Strings.h"
#include "platform/base/UTF8.h"
#include "platform/net/HostParser.h"
#include "platform/net/PercentEncoding.h"

namespace net {
namespace {

// Default port: https://url.spec.whatwg.org/#default-port
int defaultPortOf(std::string_view s) {
    if (s == "http" || s == "ws") return 80;
    if (s == "https" || s == "wss") return 443;
    if (s == "ftp") return 21;
    return -1;
}

// Windows drive letter: https://url.spec.whatwg.org/#windows-drive-letter
bool isWindowsDriveLetter(std::string_view s) {
    return s.size() == 2 && base::isASCIIAlpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

// Normalized Windows drive letter: https://url.spec.whatwg.org/#normalized-windows-drive-letter
bool isNormalizedWindowsDriveLetter(std::string_view s) { return isWindowsDriveLetter(s) && s[1] == ':'; }

// Starts with a Windows drive letter: https://url.spec.whatwg.org/#start-with-a-windows-drive-letter
bool startsWithWindowsDriveLetter(std::string_view s) {
    if (s.size() < 2 || !isWindowsDriveLetter(s.substr(0, 2))) return false;
    return s.size() == 2 || std::string_view("/\\?#").find(s[2]) != std::string_view::npos;
}

// Single-dot URL path segment: https://url.spec.whatwg.org/#single-dot-path-segment
bool isSingleDot(std::string_view s) { return s == "." || base::equalsIgnoringASCIICase(s, "%2e"); }

// Double-dot URL path segment: https://url.spec.whatwg.org/#double-dot-path-segment
bool isDoubleDot(std::string_view s) {
    return s == ".." || base::equalsIgnoringASCIICase(s, ".%2e") || base::equalsIgnoringASCIICase(s, "%2e.") ||
           base::equalsIgnoringASCIICase(s, "%2e%2e");
}

// Shorten a URL's path: https://url.spec.whatwg.org/#shorten-a-urls-path
void shortenPath(URLRecord& url) {
    if (url.scheme == "file" && url.path.size() == 1 && isNormalizedWindowsDriveLetter(url.path[0])) return;
    if (!url.path.empty()) url.path.pop_back();
}

// States of the basic URL parser: https://url.spec.whatwg.org/#url-parsing
// The host state stands for the hostname state too: they differ only
// under a state override, which this parser has no use for.
enum class State {
    SchemeStart,
    Scheme,
    NoScheme,
    SpecialRelativeOrAuthority,
    PathOrAuthority,
    Relative,
    RelativeSlash,
    SpecialAuthoritySlashes,
    SpecialAuthorityIgnoreSlashes,
    Authority,
    Host,
    Port,
    File,
    FileSlash,
    FileHost,
    PathStart,
    Path,
    OpaquePath,
    Query,
    Fragment,
};

}  // namespace

// Special scheme: https://url.spec.whatwg.org/#special-scheme
bool isSpecialScheme(std::string_view s) {
    return s == "http" || s == "https" || s == "ftp" || s == "ws" || s == "wss" || s == "file";
}

// Basic URL parser: https://url.spec.whatwg.org/#concept-basic-url-parser
std::optional<URLRecord> parseURL(std::string_view text, const URLRecord* base) {
    // Leading and trailing blanks and controls are dropped, tabs and line
    // breaks inside are ignored; bytes that are not UTF-8 read as U+FFFD.
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
    std::string in;
    in.reserve(last - first);
    for (char c : base::validUTF8(text.substr(first, last - first)))
        if (c != '\t' && c != '\n' && c != '\r') in += c;

    const auto n = static_cast<long long>(in.size());
    auto at = [&](long long k) {
        return k >= 0 && k < n ? static_cast<unsigned char>(in[static_cast<std::size_t>(k)]) : -1;
    };
    URLRecord url;
    State state = State::SchemeStart;
    std::string buffer, user, password;
    bool atSignSeen = false, insideBrackets = false, passwordTokenSeen = false;
    auto special = [&] { return isSpecialScheme(url.scheme); };
    // The tail the relative, file, path and query states share: "?" starts
    // the query, "#" the fragment. Whether c was one of them.
    auto startsQueryOrFragment = [&](int c) {
        if (c == '?') {
            url.query = "";
            state = State::Query;
            return true;
        }
        if (c == '#') {
            url.fragment = "";
            state = State::Fragment;
            return true;
        }
        return false;
    };
    for (long long p = 0;; ++p) {
        const int c = at(p);
        // Ends a host, a port or an authority.
        const bool hostEnd = c == -1 || c == '/' || c == '?' || c == '#' || (c == '\\' && special());
        switch (state) {
        // Scheme start state: https://url.spec.whatwg.org/#scheme-start-state
        case State::SchemeStart:
            if (base::isASCIIAlpha(static_cast<char>(c))) {
                buffer += base::toLowerASCII(static_cast<char>(c));
                state = State::Scheme;
            } else {
                state = State::NoScheme;
                --p;
            }
            break;
        // Scheme state: https://url.spec.whatwg.org/#scheme-state
        case State::Scheme:
            if (base::isASCIIAlpha(static_cast<char>(c)) || base::isASCIIDigit(static_cast<char>(c)) || c == '+' ||
                c == '-' || c == '.') {
                buffer += base::toLowerASCII(static_cast<char>(c));
            } else if (c == ':') {
                url.scheme = std::move(buffer);
                buffer.clear();
                if (url.scheme == "file") {
                    state = State::File;
                } else if (special() && base && base->scheme == url.scheme) {
                    state = State::SpecialRelativeOrAuthority;
                } else if (special()) {
                    state = State::SpecialAuthoritySlashes;
                } else if (at(p + 1) == '/') {
                    state = State::PathOrAuthority;
                    ++p;
                } else {
                    url.opaquePath = true;
                    state = State::OpaquePath;
                }
            } else {
                // No scheme after all: start over.
                buffer.clear();
                state = State::NoScheme;
                p = -1;
            }
            break;
        // No scheme state: https://url.spec.whatwg.org/#no-scheme-state
        case State::NoScheme:
            if (!base || (base->opaquePath && c != '#')) return std::nullopt;
            if (base->opaquePath) {
                url.scheme = base->scheme;
                url.opaquePath = true;
                url.opaque = base->opaque;
                url.query = base->query;
                url.fragment = "";
                state = State::Fragment;
            } else {
                state = base->scheme == "file" ? State::File : State::Relative;
                --p;
            }
            break;
        // Special relative or authority state: https://url.spec.whatwg.org/#special-relative-or-authority-state
        case State::SpecialRelativeOrAuthority:
            if (c == '/' && at(p + 1) == '/') {
                state = State::SpecialAuthorityIgnoreSlashes;
                ++p;
            } else {
                state = State::Relative;
                --p;
            }
            break;
        // Path or authority state: https://url.spec.whatwg.org/#path-or-authority-state
        case State::PathOrAuthority:
            if (c == '/') {
                state = State::Authority;
            } else {
                state = State::Path;
                --p;
            }
            break;
        // Relative state: https://url.spec.whatwg.org/#relative-state
        case State::Relative:
            url.scheme = base->scheme;
            if (c == '/' || (c == '\\' && special())) {
                state = State::RelativeSlash;
            } else {
                url.username = base->username;
                url.password = base->password;
                url.host = base->host;
                url.port = base->port;
                url.path = base->path;
                url.query = base->query;
                if (!startsQueryOrFragment(c) && c != -1) {
                    url.query.reset();
                    shortenPath(url);
                    state = State::Path;
                    --p;
                }
            }
            break;
        // Relative slash state: https://url.spec.whatwg.org/#relative-slash-state
        case State::RelativeSlash:
            if (special() && (c == '/' || c == '\\')) {
                state = State::SpecialAuthorityIgnoreSlashes;
            } else if (c == '/') {
                state = State::Authority;
            } else {
                url.username = base->username;
                url.password = base->password;
                url.host = base->host;
                url.port = base->port;
                state = State::Path;
                --p;
            }
            break;
        // Special authority slashes state: https://url.spec.whatwg.org/#special-authority-slashes-state
        case State::SpecialAuthoritySlashes:
            state = State::SpecialAuthorityIgnoreSlashes;
            if (c == '/' && at(p + 1) == '/') ++p;
            else --p;
            break;
        // Special authority ignore slashes state: https://url.spec.whatwg.org/#special-authority-ignore-slashes-state
        case State::SpecialAuthorityIgnoreSlashes:
            if (c != '/' && c != '\\') {
                state = State::Authority;
                --p;
            }
            break;
        // Authority state: https://url.spec.whatwg.org/#authority-state
        case State::Authority:
            if (c == '@') {
                // Everything up to the last "@" is the user's name and
                // password; an earlier "@" is part of them.
                if (atSignSeen) buffer.insert(0, "%40");
                atSignSeen = true;
                for (char b : buffer) {
                    if (b == ':' && !passwordTokenSeen) passwordTokenSeen = true;
                    else (passwordTokenSeen ? password : user) += b;
                }
                buffer.clear();
            } else if (hostEnd) {
                if (atSignSeen && buffer.empty()) return std::nullopt;
                url.username = percentEncodeForURL(user, EncodeSet::Userinfo);
                url.password = percentEncodeForURL(password, EncodeSet::Userinfo);
                p -= static_cast<long long>(buffer.size()) + 1;
                buffer.clear();
                state = State::Host;
            } else {
                buffer += static_cast<char>(c);
            }
            break;
        // Host state and hostname state: https://url.spec.whatwg.org/#host-state
        case State::Host:
            if (c == ':' && !insideBrackets) {
                if (buffer.empty()) return std::nullopt;
                url.host = parseHost(buffer, special());
                if (!url.host) return std::nullopt;
                buffer.clear();
                state = State::Port;
            } else if (hostEnd) {
                --p;
                if (special() && buffer.empty()) return std::nullopt;
                url.host = parseHost(buffer, special());
                if (!url.host) return std::nullopt;
                buffer.clear();
                state = State::PathStart;
            } else {
                if (c == '[') insideBrackets = true;
                if (c == ']') insideBrackets = false;
                buffer += static_cast<char>(c);
            }
            break;
        // Port state: https://url.spec.whatwg.org/#port-state
        case State::Port:
            if (base::isASCIIDigit(static_cast<char>(c))) {
                buffer += static_cast<char>(c);
            } else if (hostEnd) {
                if (!buffer.empty()) {
                    long value = 0;
                    for (char d : buffer) value = std::min(value * 10 + (d - '0'), 65536L);
                    if (value > 65535) return std::nullopt;
                    if (value == defaultPortOf(url.scheme)) url.port.reset();
                    else url.port = static_cast<int>(value);
                    buffer.clear();
                }
                state = State::PathStart;
                --p;
            } else {
                return std::nullopt;
            }
            break;
        // File state: https://url.spec.whatwg.org/#file-state
        case State::File:
            url.scheme = "file";
            url.host = "";
            if (c == '/' || c == '\\') {
                state = State::FileSlash;
            } else if (base && base->scheme == "file") {
                url.host = base->host;
                url.path = base->path;
                url.query = base->query;
                if (!startsQueryOrFragment(c) && c != -1) {
                    url.query.reset();
                    if (startsWithWindowsDriveLetter(std::string_view(in).substr(static_cast<std::size_t>(p))))
                        url.path.clear();
                    else shortenPath(url);
                    state = State::Path;
                    --p;
                }
            } else {
                state = State::Path;
                --p;
            }
            break;
        // File slash state: https://url.spec.whatwg.org/#file-slash-state
        case State::FileSlash:
            if (c == '/' || c == '\\') {
                state = State::FileHost;
            } else {
                if (base && base->scheme == "file") {
                    url.host = base->host;
                    if (!startsWithWindowsDriveLetter(std::string_view(in).substr(static_cast<std::size_t>(p))) &&
                        !base->path.empty() && isNormalizedWindowsDriveLetter(base->path[0]))
                        url.path.push_back(base->path[0]);
                }
                state = State::Path;
                --p;
            }
            break;
        // File host state: https://url.spec.whatwg.org/#file-host-state
        case State::FileHost:
            if (c == -1 || c == '/' || c == '\\' || c == '?' || c == '#') {
                --p;
                if (isWindowsDriveLetter(buffer)) {
                    state = State::Path;  // the buffer starts the path
                } else if (buffer.empty()) {
                    url.host = "";
                    state = State::PathStart;
                } else {
                    url.host = parseHost(buffer, true);
                    if (!url.host) return std::nullopt;
                    if (*url.host == "localhost") url.host = "";
                    buffer.clear();
                    state = State::PathStart;
                }
            } else {
                buffer += static_cast<char>(c);
            }
            break;
        // Path start state: https://url.spec.whatwg.org/#path-start-state
        case State::PathStart:
            if (special()) {
                state = State::Path;
                if (c != '/' && c != '\\') --p;
            } else if (!startsQueryOrFragment(c) && c != -1) {
                state = State::Path;
                if (c != '/') --p;
            }
            break;
        // Path state: https://url.spec.whatwg.org/#path-state
        case State::Path:
            if (c == -1 || c == '/' || (c == '\\' && special()) || c == '?' || c == '#') {
                const bool slash = c == '/' || (c == '\\' && special());
                if (isDoubleDot(buffer)) {
                    shortenPath(url);
                    if (!slash) url.path.emplace_back();
                } else if (isSingleDot(buffer)) {
                    if (!slash) url.path.emplace_back();
                } else {
                    if (url.scheme == "file" && url.path.empty() && isWindowsDriveLetter(buffer)) buffer[1] = ':';
                    url.path.push_back(percentEncodeForURL(buffer, EncodeSet::Path));
                }
                buffer.clear();
                startsQueryOrFragment(c);
            } else {
                buffer += static_cast<char>(c);
            }
            break;
        // Opaque path state: https://url.spec.whatwg.org/#cannot-be-a-base-url-path-state
        case State::OpaquePath:
            if (c == '?' || c == '#' || c == -1) {
                url.opaque = percentEncodeForURL(buffer, EncodeSet::C0Control);
                buffer.clear();
                startsQueryOrFragment(c);
            } else {
                buffer += static_cast<char>(c);
            }
            break;
        // Query state: https://url.spec.whatwg.org/#query-state
        case State::Query:
            if (c == '#' || c == -1) {
                url.query = percentEncodeForURL(buffer, special() ? EncodeSet::SpecialQuery : EncodeSet::Query);
                buffer.clear();
                startsQueryOrFragment(c);  // c is "#" or the end
            } else {
                buffer += static_cast<char>(c);
            }
            break;
        // Fragment state: https://url.spec.whatwg.org/#fragment-state
        case State::Fragment:
            if (c == -1) url.fragment = percentEncodeForURL(buffer, EncodeSet::Fragment);
            else buffer += static_cast<char>(c);
            break;
        }
        if (p >= n) break;
    }
    return url;
}

// URL serializer: https://url.spec.whatwg.org/#concept-url-serializer
std::string serializeURL(const URLRecord& url) {
    std::string out = url.scheme + ":";
    if (url.host) {
        out += "//";
        if (!url.username.empty() || !url.password.empty()) {
            out += url.username;
            if (!url.password.empty()) out += ":" + url.password;
            out += "@";
        }
        out += *url.host;
        if (url.port) out += ":" + std::to_string(*url.port);
    } else if (!url.opaquePath && url.path.size() > 1 && url.path[0].empty()) {
        out += "/.";  // so that the path's leading "//" does not read as a host
    }
    if (url.opaquePath) out += url.opaque;
    else
        for (const std::string& segment : url.path) out += "/" + segment;
    if (url.query) out += "?" + *url.query;
    if (url.fragment) out += "#" + *url.fragment;
    return out;
}

}  // namespace net
