#include "platform/net/RedirectPolicy.h"

#include <curl/curl.h>

#include <algorithm>

#include "platform/base/Strings.h"
#include "platform/net/URLLoadingErrors.h"

namespace net {
namespace {

std::optional<Origin> originOf(CURLU* handle) {
    Origin o;
    for (auto [part, out] : {std::pair{CURLUPART_SCHEME, &o.scheme}, std::pair{CURLUPART_HOST, &o.host},
                             std::pair{CURLUPART_PORT, &o.port}}) {
        char* value = nullptr;
        if (curl_url_get(handle, part, &value, CURLU_DEFAULT_PORT) != CURLUE_OK || !value) return std::nullopt;
        *out = base::toLowerASCII(value);
        curl_free(value);
    }
    return o;
}

// Reads location against the address already in handle. A location that is
// a fragment alone keeps the path and query, as RFC 3986 resolves it (curl
// would drop the last segment of the path).
CURLUcode setLocation(CURLU* handle, const std::string& location) {
    if (!location.empty() && location.front() == '#')
        return curl_url_set(handle, CURLUPART_FRAGMENT, location.size() > 1 ? location.c_str() + 1 : nullptr,
                            CURLU_URLENCODE);
    return curl_url_set(handle, CURLUPART_URL, location.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE);
}

}  // namespace

bool isRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The origin of location read against base (location may be relative).
std::optional<Origin> resolvedOrigin(const std::string& base, const std::string& location) {
    CURLU* handle = curl_url();
    if (!handle) return std::nullopt;
    std::optional<Origin> origin;
    if (curl_url_set(handle, CURLUPART_URL, base.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        (location.empty() || setLocation(handle, location) == CURLUE_OK))
        origin = originOf(handle);
    curl_url_cleanup(handle);
    return origin;
}

// A site that moves from http to https on its default ports: it keeps what
// was sent to it over http.
bool isHttpsUpgrade(const Origin& from, const Origin& to) {
    return from.scheme == "http" && to.scheme == "https" && from.host == to.host && from.port == "80" &&
           to.port == "443";
}

bool isInsecureRedirect(const URL& from, const std::string& location) {
    const std::string_view rest = base::trimLeft(location, base::kSpacesAndTabs);
    if (rest.empty()) return false;
    return base::equalsIgnoringASCIICase(from.scheme(), "https") && base::startsWithIgnoringASCIICase(rest, "http:");
}

bool carriesCredentials(const URLRequest& request) {
    if (!request.httpBody().empty()) return true;
    if (!request.url().user().empty() || !request.url().password().empty()) return true;
    for (const auto& [name, value] : request.allHTTPHeaderFields()) {
        const std::string n = base::toLowerASCII(name);
        if (n == "cookie" || n.find("authorization") != std::string::npos || n.find("token") != std::string::npos ||
            n.find("password") != std::string::npos || n.find("secret") != std::string::npos)
            return true;
    }
    return false;
}

bool leavesOrigin(const URL& from, const std::string& location) {
    auto first = resolvedOrigin(from.stringWithoutCredentials(), "");
    // Blanks around a Location are no part of it (curl would read " http://x"
    // as a relative path on the first site).
    auto target = resolvedOrigin(from.stringWithoutCredentials(), base::trim(location, base::kSpacesAndTabs));
    return !first || !target || !(*first == *target);
}

namespace {

// Header fields that say nothing of the user or of the body: the only ones a
// redirect to another origin carries on.
bool isHarmlessHeader(const std::string& lowerName) {
    static const char* const harmless[] = {"accept", "accept-language", "cache-control", "pragma", "user-agent"};
    return std::find(std::begin(harmless), std::end(harmless), lowerName) != std::end(harmless);
}

// Header fields that describe the body, which go with it.
bool describesBody(const std::string& lowerName) {
    return lowerName.rfind("content-", 0) == 0 || lowerName == "transfer-encoding";
}

// The target of a redirect read against the address that answered, with the
// answering request's user name and password when keep is true.
std::optional<std::string> redirectTarget(const URL& from, const std::string& location, bool keepCredentials) {
    CURLU* handle = curl_url();
    if (!handle) return std::nullopt;
    std::optional<std::string> target;
    if (curl_url_set(handle, CURLUPART_URL, from.stringWithoutCredentials().c_str(), CURLU_NON_SUPPORT_SCHEME) ==
            CURLUE_OK &&
        setLocation(handle, location) == CURLUE_OK) {
        bool ok = true;
        if (keepCredentials && !from.user().empty())
            ok = curl_url_set(handle, CURLUPART_USER, from.user().c_str(), 0) == CURLUE_OK;
        if (ok && keepCredentials && !from.password().empty())
            ok = curl_url_set(handle, CURLUPART_PASSWORD, from.password().c_str(), 0) == CURLUE_OK;
        char* text = nullptr;
        if (ok && curl_url_get(handle, CURLUPART_URL, &text, 0) == CURLUE_OK && text) target = std::string(text);
        curl_free(text);
    }
    curl_url_cleanup(handle);
    return target;
}

}  // namespace

std::variant<URLRequest, Error> redirectedRequest(const URLRequest& request, long status, const std::string& location) {
    const URL& from = request.url();
    // A file, an inline page, a script or a blank page is no web page,
    // whether curl could read its address or not.
    if (const std::string scheme = URL::schemeOf(base::trimLeft(location, base::kSpacesAndTabs));
        !scheme.empty() && scheme != "http" && scheme != "https")
        return notWebRedirectError(location);
    const std::string fromText = from.stringWithoutCredentials();
    auto origin = resolvedOrigin(fromText, "");
    auto target = resolvedOrigin(fromText, location);
    auto targetText = redirectTarget(from, location, false);
    if (!origin || !target || !targetText) {
        base::Dictionary info;
        info.set("NSErrorFailingURLStringKey", location);
        return Error(URLErrorDomain, URLErrorCode::BadURL,
                     "The server sent the request on to an address that "
                     "cannot be read. It was not followed.",
                     std::move(info));
    }
    if (target->scheme != "http" && target->scheme != "https") return notWebRedirectError(*targetText);
    if (origin->scheme == "https" && target->scheme == "http") return downgradeError(URL(*targetText));
    const bool sameOrigin = *origin == *target;
    // A site that moved to https keeps what was sent to it over http.
    const bool upgrade = isHttpsUpgrade(*origin, *target);
    if (!sameOrigin && !upgrade && carriesCredentials(request)) return crossOriginError(URL(*targetText));

    auto next = redirectTarget(from, location, sameOrigin || upgrade);
    if (!next) next = targetText;
    URLRequest out = request;
    out.setURL(URL(*next));
    // 301 and 302 turn a POST into a GET, 303 anything but HEAD: the body
    // goes, and with it the header fields that describe it.
    const std::string& method = request.httpMethod();
    const bool toGet = ((status == 301 || status == 302) && method == "POST") ||
                       (status == 303 && method != "GET" && method != "HEAD");
    HeaderFields headers;
    for (const auto& [name, value] : request.allHTTPHeaderFields()) {
        const std::string lowerName = base::toLowerASCII(name);
        if (toGet && describesBody(lowerName)) continue;
        if (!sameOrigin && !upgrade && !isHarmlessHeader(lowerName)) continue;
        headers.emplace(name, value);
    }
    out.setAllHTTPHeaderFields(headers);
    if (toGet) {
        out.setHTTPMethod("GET");
        out.setHTTPBody(base::Data{});
    }
    return out;
}

}  // namespace net
