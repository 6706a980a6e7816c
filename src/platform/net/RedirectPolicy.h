#pragma once
// Where a redirect may take a request, and what goes with it: the origin of
// an address (scheme, host, port), the rules of RFC 9110 section 15.4 on the
// method and body of each redirect status, and what a hop to another origin
// or from https to http keeps or refuses.
#include <optional>
#include <string>
#include <variant>

#include "platform/net/Error.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"

namespace net {

// The scheme, host and port of a URL text, with the default port filled in;
// none when curl cannot read it.
struct Origin {
    std::string scheme, host, port;
    bool operator==(const Origin&) const = default;
};

// The origin of location read against base (location may be relative; an
// empty one gives the origin of base).
std::optional<Origin> resolvedOrigin(const std::string& base, const std::string& location);

// A site that moves from http to https on its default ports: it keeps what
// was sent to it over http.
bool isHttpsUpgrade(const Origin& from, const Origin& to);

// 301, 302, 303, 307 and 308: the answers that send a request on.
bool isRedirectStatus(long status);

// A redirect the loader refuses instead of following: from an https answer
// to a plain http address (the request then fails with
// URLErrorCode::SecureConnectionFailed). Requests whose header fields hold a
// line break are refused too, before anything is sent.
bool isInsecureRedirect(const URL& from, const std::string& location);

// Whether the request carries sign-in details or a body that must not go
// to another origin: a body, a user name or password in the URL, or a
// header field that holds credentials (Authorization, Cookie, or a name
// with "authorization", "token", "password" or "secret" in it).
bool carriesCredentials(const URLRequest& request);

// The request a redirect answer (status, Location) to request sends next,
// or the error it fails with. 301 and 302 turn a POST into a GET and 303
// any method but HEAD, dropping the body and the header fields that describe
// it (Content-Length, Content-Type...). To the same origin, or from http to
// https on the same host and default ports, the rest goes on with the user
// name and password of the URL. To another origin a request that carries
// credentials (see carriesCredentials) is refused
// (URLErrorCode::RedirectToOtherOriginRefused), and any other keeps only
// harmless header fields (Accept, Accept-Language, Cache-Control, Pragma,
// User-Agent). From https to http is refused (SecureConnectionFailed), and
// so is an address that is not http or https (UnsupportedURL).
std::variant<URLRequest, Error> redirectedRequest(const URLRequest& request, long status, const std::string& location);

// Whether location (absolute or relative to from) names another origin
// than from: another scheme, host or port. Blanks around location are no
// part of it; a location that cannot be read counts as another origin.
bool leavesOrigin(const URL& from, const std::string& location);

}  // namespace net
