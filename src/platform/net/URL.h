#pragma once
// An absolute URL (scheme://user:password@host:port/path?query#fragment),
// parsed once. Texts that are not absolute URLs give no URL.
#include <optional>
#include <string>
#include <string_view>

namespace net {

class URL {
public:
    URL() = default;  // the empty URL; isValid() is false
    // Parses text; an unparseable text gives an invalid URL (see URLWithString).
    explicit URL(const std::string& text);
    // Reads text with the same parser as resolve() (URLParser.h), with no
    // base: nullopt when that parser refuses it, and its parts are the
    // parser's (scheme and host in lower case, a host in its usual form,
    // dot segments removed, a web scheme's default port read as none).
    // Where it must differ, because a URL made from a string keeps that
    // string (the share items, the login answers and the requests compare
    // and send it as given):
    // - absoluteString() is text as given, not the parser's serialization
    //   (case, dot segments and a default port stay as written);
    // - what the parser would escape or drop is refused instead: blanks,
    //   controls, non-ASCII bytes, '"', '<', '>', '\\', '^', '`', '{', '|',
    //   '}', and a "%" that starts no two-digit escape (escape them first);
    // - a relative text is refused (there is no base), and so is a web
    //   address (http, https, ftp, ws, wss) that does not name its host
    //   after exactly two slashes ("http:x", "http:/x", "http:///x"), which
    //   the parser reads as "http://x/".
    static std::optional<URL> URLWithString(const std::string& text);
    // The scheme text starts with, lower case: a letter, then letters,
    // digits, "+", "-" or ".", up to the first ":". Empty when text starts
    // with none (a relative address).
    static std::string schemeOf(std::string_view text);
    // The address href names where it stands on a page whose address is base
    // (a link, a form's action, a redirect's Location), read as a browser's
    // URL parser reads it: blanks and control characters around it are
    // dropped and tabs and line breaks inside it ignored, backslashes in
    // web addresses read as slashes, dot segments are removed, host names are
    // lower-cased (international ones in their ASCII form) and numeric hosts
    // written in their usual form, a web scheme's default port is left out.
    // Characters that may not stand in a URL are percent-escaped, these
    // included, so that URLWithString takes the result: '^', '`', '{', '|',
    // '}', '\\' and a "%" that starts no escape. Nullopt when the parser
    // refuses href (a bad host or port, a relative href with no usable base)
    // or when its host holds a character no URL may carry ('"', '`', '{',
    // '}': no name server knows such a host). Linear in the lengths of href
    // and base.
    static std::optional<std::string> resolve(std::string_view href, std::string_view base);

    bool isValid() const { return valid_; }
    const std::string& absoluteString() const { return text_; }
    // The parts as the parser reads them (still percent-escaped); empty when
    // absent.
    const std::string& scheme() const { return scheme_; }  // lower case
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    const std::string& host() const { return host_; }
    // The port, or 0 when the URL gives none or the scheme's default.
    int port() const { return port_; }
    // The port in force: the explicit one, else 80 for http and 443 for https.
    int effectivePort() const;
    const std::string& path() const { return path_; }    // "/" at least for http(s)
    const std::string& query() const { return query_; }  // without the "?"
    bool hasQuery() const { return hasQuery_; }
    const std::string& fragment() const { return fragment_; }
    // The absolute string up to its first "?" (or "#"), as written.
    std::string stringWithoutQuery() const;
    // The same URL without user name and password.
    std::string stringWithoutCredentials() const;

    std::string description() const { return text_; }
    bool operator==(const URL& other) const { return text_ == other.text_; }

private:
    bool valid_ = false;
    std::string text_, scheme_, user_, password_, host_, path_, query_, fragment_;
    int port_ = 0;
    bool hasQuery_ = false;
};

}  // namespace net
