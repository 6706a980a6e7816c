#include "platform/net/URLLoadingErrors.h"

#include "platform/base/Format.h"

namespace net {
namespace {

// The interval in words: "60 seconds", "1 second", "0.5 seconds".
std::string secondsText(double seconds) {
    std::string number = base::format("%g", seconds);
    return number + (number == "1" ? " second" : " seconds");
}

// "1 byte", "255 bytes".
std::string bytesText(long long count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

}  // namespace

// An error of the URL loading system about the address failing: text is
// what the user reads, detail says more of what happened.
Error urlError(const std::string& failing, long code, std::string text, std::string detail) {
    base::Dictionary info;
    info.set("NSErrorFailingURLStringKey", failing);
    info.set("detail", std::move(detail));
    return Error(URLErrorDomain, code, std::move(text), std::move(info));
}

Error notLoopbackError(const URL& url) {
    return urlError(url.absoluteString(), URLErrorCode::CannotConnectToHost, "Could not connect to the server.",
                    "only loopback addresses may be reached");
}

Error downgradeError(const URL& url) {
    return urlError(url.absoluteString(), URLErrorCode::SecureConnectionFailed,
                    "The server redirected a secure request to an insecure address.",
                    "a redirect from https to http was refused");
}

Error crossOriginError(const URL& url) {
    return urlError(url.absoluteString(), URLErrorCode::RedirectToOtherOriginRefused,
                    "The server sent the request on to another site. It was not followed, because the request "
                    "carries your sign-in details.",
                    "a redirect of a request with sign-in details to another site was refused");
}

Error tooManyRedirectsError(const URL& url) {
    return urlError(url.absoluteString(), URLErrorCode::HTTPTooManyRedirects, "Too many HTTP redirects.",
                    "more than " + std::to_string(MaximumRedirects) + " redirects");
}

// A transfer that moved too little over its last interval. The user hears
// what came from the server (what went out, the request's own body, is
// in the detail only): nothing, or how little.
Error stalledError(const URL& url, double interval, long long received, long long sent) {
    const std::string last = interval == 1 ? "the last second" : "the last " + secondsText(interval);
    const std::string text = received == 0
                                 ? "The server stopped answering: nothing came for " + secondsText(interval)
                                 : "The server answers too slowly: only " + bytesText(received) + " came in " + last;
    return urlError(url.absoluteString(), URLErrorCode::TimedOut, text + ", so the request was given up.",
                    bytesText(received) + " came and " + bytesText(sent) + " went out in " + last);
}

// An answer whose header is longer than the loader reads (one line, or all
// of them together).
Error headerTooLongError(const URL& url) {
    return urlError(url.absoluteString(), URLErrorCode::BadServerResponse,
                    "The server's answer was not read: its header is too long.", "the answer's header is too long");
}

// An answer with more than one Location field: which address it means
// cannot be told.
Error severalLocationsError(const URL& url) {
    return urlError(url.absoluteString(), URLErrorCode::BadServerResponse,
                    "The server's answer names more than one address to go on to, so it was not followed.",
                    "the answer holds more than one Location field");
}

Error tooLargeError(const URL& url) {
    return urlError(url.absoluteString(), URLErrorCode::DataLengthExceedsMaximum,
                    "The server's answer is too large (more than " + std::to_string(MaximumResponseLength >> 20) +
                        " MB) and was not accepted.",
                    "the answer is longer than " + std::to_string(MaximumResponseLength) + " bytes");
}

Error errorForCode(CURLcode code, const char* detail, const URL& url) {
    long c = URLErrorCode::Unknown;
    std::string text = "An unknown error occurred.";
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        c = URLErrorCode::CannotFindHost;
        text = "A server with the specified hostname could not be found.";
        break;
    case CURLE_COULDNT_CONNECT:
        c = URLErrorCode::CannotConnectToHost;
        text = "Could not connect to the server.";
        break;
    case CURLE_OPERATION_TIMEDOUT:
        c = URLErrorCode::TimedOut;
        text = "The request timed out.";
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        c = URLErrorCode::ServerCertificateUntrusted;
        text = "The certificate for this server is invalid.";
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        c = URLErrorCode::SecureConnectionFailed;
        text = "An SSL error has occurred and a secure connection to the server cannot be made.";
        break;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        c = URLErrorCode::NetworkConnectionLost;
        text = "The network connection was lost.";
        break;
    case CURLE_TOO_MANY_REDIRECTS:
        c = URLErrorCode::HTTPTooManyRedirects;
        text = "Too many HTTP redirects.";
        break;
    case CURLE_URL_MALFORMAT:
        c = URLErrorCode::BadURL;
        text = "Bad URL.";
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
        c = URLErrorCode::UnsupportedURL;
        text = "Unsupported URL.";
        break;
    case CURLE_WEIRD_SERVER_REPLY:
        c = URLErrorCode::BadServerResponse;
        text = "The server returned a bad response.";
        break;
    case CURLE_BAD_CONTENT_ENCODING:
        c = URLErrorCode::CannotDecodeContentData;
        text = "The server's answer was compressed in a way that could not be undone, so it cannot be read.";
        break;
    default: break;
    }
    return urlError(url.absoluteString(), c, text, detail && *detail ? detail : curl_easy_strerror(code));
}

Error notWebRedirectError(const std::string& target) {
    return urlError(target, URLErrorCode::UnsupportedURL,
                    "The server sent the request on to an address that is not a web page. It was not followed.",
                    "a redirect to an address that is not http or https was refused");
}

}  // namespace net
