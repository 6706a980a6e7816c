#pragma once
// Percent-escaping of text for URLs and form bodies, over UTF-8 bytes with
// upper-case hex digits.
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The sets of bytes that percent-encoding escapes, each named by the
// standard that defines it. Every byte past 0x7E and every C0 control is in
// every set.
enum class EncodeSet {
    C0Control,       // URL standard: the C0 control percent-encode set
    Fragment,        // URL standard: the fragment percent-encode set
    Query,           // URL standard: the query percent-encode set
    SpecialQuery,    // URL standard: the special-query percent-encode set
    Path,            // URL standard: the path percent-encode set
    Userinfo,        // URL standard: the userinfo percent-encode set
    Component,       // URL standard: the component percent-encode set
    FormURLEncoded,  // URL standard: the application/x-www-form-urlencoded percent-encode set
    Unreserved,      // RFC 3986 2.3: everything but ALPHA / DIGIT / "-" / "." / "_" / "~"
    AttrChar,        // RFC 2231 7 / RFC 5987 3.2.1: everything but attr-char
    MailtoAddress,   // RFC 6068 2: everything but unreserved, "@" and the sub-delims but "&" and ","
};

// Whether percent-encoding with the set escapes the byte.
bool inEncodeSet(unsigned char c, EncodeSet set);

// The bytes with every byte of the set written as "%XY" (upper-case hex).
// spaceAsPlus writes a blank as "+" (application/x-www-form-urlencoded).
std::string percentEncode(std::string_view bytes, EncodeSet set, bool spaceAsPlus = false);
// Appends one "%XY" escape of the byte.
void appendPercentEscape(std::string& out, unsigned char c);

// Escapes every byte but A-Z, a-z, 0-9 and "-._~" (the unreserved characters):
// safe for a query or form value whatever it holds ("+" becomes "%2B", a
// blank "%20").
std::string percentEncodeUnreserved(std::string_view text);

// The characters that may never stand in a URL unescaped: controls, blanks,
// non-ASCII bytes and '"', '<', '>', '\\', '^', '`', '{', '|', '}'.
bool isForbiddenInURL(unsigned char c);

// Escapes the characters that may not stand in a URL at all (controls,
// blanks, non-ASCII, and '"', '%', '<', '>', '\\', '^', '`', '{', '|', '}'),
// leaving the URL's delimiters (":/?#[]@!$&'()*+,;=") alone, plus every
// character of alsoEscape.
std::string addingPercentEscapes(std::string_view text, std::string_view alsoEscape = {});

// Whether bytes[i] starts a "%XY" escape (a "%" and two hex digits).
bool startsPercentEscape(std::string_view bytes, std::size_t i);

// Percent-encodes what set names, what no URL may carry (isForbiddenInURL)
// and a "%" that starts no escape ("%25"), keeping the escapes already
// there: what the resolver writes into each part of an address, so that
// URLWithString takes the result.
std::string percentEncodeForURL(std::string_view bytes, EncodeSet set);

// Decodes every "%XY" escape into its byte; a "%" that starts no escape
// stays as it is (https://url.spec.whatwg.org/#percent-decode). The one
// decoder: the two below are built on it.
std::string percentDecode(std::string_view bytes);

// Decodes every "%XY" escape. Nullopt when an escape is malformed or the
// result is not valid UTF-8. "+" stays "+".
std::optional<std::string> replacingPercentEscapes(std::string_view text);

// Decodes a form value: "+" is a blank, then percent escapes (malformed
// input is kept as it stands).
std::string formDecode(std::string_view text);

}  // namespace net
