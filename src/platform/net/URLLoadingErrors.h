#pragma once
// The limits the loader holds every transfer to, and the errors a request
// fails with (URLErrorDomain): each names the address that failed
// (NSErrorFailingURLStringKey), says in its text what the user reads and in
// "detail" more of what happened.
#include <curl/curl.h>

#include <cstddef>
#include <string>

#include "platform/net/Error.h"
#include "platform/net/URL.h"

namespace net {

// The longest answer body accepted: the services answer in kilobytes and
// pages are far smaller; anything longer is refused rather than kept.
inline constexpr std::size_t MaximumResponseLength = 4 * 1024 * 1024;
// The most redirects one request follows.
inline constexpr long MaximumRedirects = 16;

Error urlError(const std::string& failing, long code, std::string text, std::string detail);
// A host off the loopback while only the loopback may be reached.
Error notLoopbackError(const URL& url);
Error downgradeError(const URL& url);
Error crossOriginError(const URL& url);
Error tooManyRedirectsError(const URL& url);
// A transfer that moved too little (received from the server, sent to it)
// over its last interval of the given seconds.
Error stalledError(const URL& url, double interval, long long received, long long sent);
Error headerTooLongError(const URL& url);
Error severalLocationsError(const URL& url);
Error tooLargeError(const URL& url);
// The error of a transfer libcurl ended with code; detail is its own text
// (curl's description of the code when empty).
Error errorForCode(CURLcode code, const char* detail, const URL& url);

// The error of a redirect to target, an address that is not http or https
// (a file, inline data, a script, a blank page): it is no web page, and it
// was not followed.
Error notWebRedirectError(const std::string& target);

}  // namespace net
