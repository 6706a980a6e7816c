#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "fakes/HttpServer.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CookieStorage.h"
#include "platform/net/URLConnection.h"

namespace {

class Collect : public net::URLConnectionDelegate {
public:
    int responses = 0;
    std::optional<net::URLResponse> response;
    std::string body;
    bool done = false;
    void didReceiveResponse(net::URLConnection&, const net::URLResponse& r) override {
        ++responses;
        response = r;
    }
    void didReceiveData(net::URLConnection&, const base::Data& d) override { body.append(d.begin(), d.end()); }
    void didFinishLoading(net::URLConnection&) override { done = true; }
    void didFailWithError(net::URLConnection&, const net::Error&) override { done = true; }
};

std::shared_ptr<Collect> load(const net::URLRequest& request) {
    auto rec = std::make_shared<Collect>();
    auto connection = net::URLConnection::connectionWithRequest(request, rec);
    EXPECT_TRUE(connection);
    base::RunLoop::main().runUntil([&] { return rec->done; }, 10);
    return rec;
}

// A POST answered 302 becomes a GET: its body and the header fields that
// describe it stay behind, so the server is not left waiting for a body.
TEST(URLRequestRedirectTest, APostWithItsOwnLengthRedirectedWithinItsOriginCompletesAsAGet) {
    test::TempHome home;
    fakes::HttpServer server;
    server.on("POST", "/statuses/update", fakes::Reply::text(302, "").withHeader("Location", "/statuses/update.xml"));
    server.on("GET", "/statuses/update.xml", fakes::Reply::text(200, "updated"));
    net::URLRequest request(net::URL(server.url("/statuses/update")));
    request.setHTTPMethod("POST");
    request.setHTTPBody(std::string_view("status=hello"));
    request.setValue(std::string("12"), "Content-Length");
    request.setValue(std::string("application/x-www-form-urlencoded"), "Content-Type");
    request.setTimeoutInterval(5);
    auto rec = load(request);
    ASSERT_TRUE(rec->response);
    EXPECT_EQ(rec->response->statusCode(), 200);
    EXPECT_EQ(rec->body, "updated");
    auto sync = net::URLConnection::sendSynchronousRequest(request);
    ASSERT_FALSE(sync.error) << sync.error->localizedDescription();
    EXPECT_EQ(std::string(sync.data.begin(), sync.data.end()), "updated");
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].body, "status=hello");
    EXPECT_EQ(requests[0].header("Content-Length"), "12");
    for (const auto& followed : {requests[1], requests[3]}) {
        EXPECT_EQ(followed.method, "GET");
        EXPECT_TRUE(followed.body.empty());
        EXPECT_FALSE(followed.hasHeader("Content-Length"));
        EXPECT_FALSE(followed.hasHeader("Content-Type"));
    }
}

// A site that moves from http to https on the same host keeps what was sent
// to it (the login included); the way back to http is never taken.
TEST(URLRequestRedirectTest, AnUpgradeToHttpsOnTheSameHostKeepsTheLoginAndHttpIsNeverReachedFromHttps) {
    net::URLRequest request(net::URL("http://anna:s3cret@api.example.com/1/statuses/update.xml"));
    request.setHTTPMethod("POST");
    request.setHTTPBody(std::string_view("status=hi"));
    request.setValue(std::string("OAuth oauth_token=\"t\""), "Authorization");
    auto upgraded = net::redirectedRequest(request, 307, "https://api.example.com/1/statuses/update.xml");
    const auto* next = std::get_if<net::URLRequest>(&upgraded);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->url().scheme(), "https");
    EXPECT_EQ(next->url().host(), "api.example.com");
    EXPECT_EQ(next->url().user(), "anna");
    EXPECT_EQ(next->url().password(), "s3cret");
    EXPECT_EQ(next->valueForHTTPHeaderField("Authorization"), "OAuth oauth_token=\"t\"");
    EXPECT_EQ(next->httpBodyString(), "status=hi");

    auto refusal = [](const std::variant<net::URLRequest, net::Error>& outcome) {
        const auto* error = std::get_if<net::Error>(&outcome);
        return error ? error->code() : 0;
    };
    // Another port is another site, not the same one moved.
    EXPECT_EQ(refusal(net::redirectedRequest(request, 307, "https://api.example.com:8443/x")),
              net::URLErrorCode::RedirectToOtherOriginRefused);
    net::URLRequest secure(net::URL("https://anna:s3cret@api.example.com/a"));
    EXPECT_EQ(refusal(net::redirectedRequest(secure, 301, "http://api.example.com/a")),
              net::URLErrorCode::SecureConnectionFailed);
    EXPECT_EQ(refusal(net::redirectedRequest(net::URLRequest(net::URL("https://api.example.com/a")), 302,
                                             "HTTP://api.example.com/b")),
              net::URLErrorCode::SecureConnectionFailed);
}

// Sent on to another origin, a request keeps only the header fields that
// say nothing of the user.
TEST(URLRequestRedirectTest, AnApiKeyDoesNotReachAnotherOrigin) {
    test::TempHome home;
    fakes::HttpServer server, elsewhere;
    server.on("GET", "/feed", fakes::Reply::text(302, "").withHeader("Location", elsewhere.url("/feed")));
    elsewhere.on("GET", "/feed", fakes::Reply::text(200, "moved feed"));
    net::URLRequest request(net::URL(server.url("/feed")));
    request.setValue(std::string("k-123"), "X-Api-Key");
    request.setValue(std::string("application/json"), "Accept");
    request.setValue(std::string("fi"), "Accept-Language");
    auto rec = load(request);
    EXPECT_EQ(rec->body, "moved feed");
    EXPECT_EQ(server.lastRequest()->header("X-Api-Key"), "k-123");
    ASSERT_EQ(elsewhere.requestCount(), 1u);
    EXPECT_FALSE(elsewhere.lastRequest()->hasHeader("X-Api-Key"));
    EXPECT_EQ(elsewhere.lastRequest()->header("Accept"), "application/json");
    EXPECT_EQ(elsewhere.lastRequest()->header("Accept-Language"), "fi");
}

TEST(URLRequestRedirectTest, ARequestThatDoesNotFollowRedirectsGetsTheRedirectItself) {
    test::TempHome home;
    fakes::HttpServer server;
    server.on("POST", "/login",
              fakes::Reply::text(302, "moved")
                  .withHeader("Location", "http://callback.invalid/done?oauth_verifier=v1")
                  .withHeader("Set-Cookie", "sid=abc; Path=/"));
    net::URLRequest request(net::URL(server.url("/login")));
    EXPECT_TRUE(request.followsRedirects());
    request.setHTTPMethod("POST");
    request.setHTTPBody(std::string_view("user=anna"));
    request.setFollowsRedirects(false);
    net::URLRequest copy = request;
    EXPECT_FALSE(copy.followsRedirects());

    auto rec = load(request);
    ASSERT_TRUE(rec->response);
    EXPECT_EQ(rec->responses, 1);
    EXPECT_EQ(rec->response->statusCode(), 302);
    EXPECT_EQ(rec->response->valueForHeaderField("Location"), "http://callback.invalid/done?oauth_verifier=v1");
    EXPECT_EQ(rec->body, "moved");
    EXPECT_EQ(server.requestCount(), 1u);
    // The cookie of the redirect answer is kept all the same.
    EXPECT_EQ(net::CookieStorage::sharedHTTPCookieStorage().cookiesForURL(net::URL(server.url("/"))).size(), 1u);
    net::CookieStorage::sharedHTTPCookieStorage().deleteAllCookies();
}

}  // namespace
