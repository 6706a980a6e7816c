// The redirect and origin policy: its rules on their own as one table, then
// what a connection does with them, each on the connection tests' fixture.
#include <algorithm>

#include "ConnectionTestSupport.h"
#include "platform/net/RedirectPolicy.h"

namespace {

using nettest::URLConnectionTest;

// The code of the error a redirect is refused with, or 0 when it is followed.
long refusal(const std::variant<net::URLRequest, net::Error>& outcome) {
    const auto* error = std::get_if<net::Error>(&outcome);
    return error ? error->code() : 0;
}

// Whether a redirect from an address to a location is one from https to
// plain http, and whether it leaves the first address's origin (scheme,
// host and port; a location that cannot be read counts as leaving).
TEST(RedirectPolicyTest, InsecureRedirectsAndOtherOrigins) {
    struct Case {
        const char* from;
        const char* location;
        bool insecure, leaves;
    };
    for (const Case& c : {
             Case{"https://example.com/a", "http://example.com/b", true, true},
             Case{"HTTPS://example.com/a", " HTTP://evil.example/", true, true},
             Case{"https://example.com/a", "https://example.com/b", false, false},
             Case{"https://example.com/a", "/relative", false, false},
             Case{"https://example.com/a", "//example.com/same-scheme", false, false},
             Case{"http://example.com/a", "http://example.com/b", false, false},
             Case{"http://127.0.0.1:8080/a", "http://127.0.0.1:8081/a", false, true},
             Case{"http://127.0.0.1/a", "https://127.0.0.1/a", false, true},
             Case{"https://a.example/x", "//b.example/x", false, true},
             Case{"http://127.0.0.1/a", "HTTP://127.0.0.1:80/b?c", false, false},
             Case{"https://a.example/x/y", "../z", false, false},
         }) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.location);
        EXPECT_EQ(net::isInsecureRedirect(net::URL(c.from), c.location), c.insecure);
        EXPECT_EQ(net::leavesOrigin(net::URL(c.from), c.location), c.leaves);
    }
    for (long status : {301L, 302L, 303L, 307L, 308L}) EXPECT_TRUE(net::isRedirectStatus(status)) << status;
    for (long status : {200L, 201L, 300L, 304L, 305L, 306L, 309L})
        EXPECT_FALSE(net::isRedirectStatus(status)) << status;
}

// What a request carries that must not go to another origin.
TEST(RedirectPolicyTest, WhatCountsAsSignInDetails) {
    struct Case {
        const char* url;
        const char* header;  // name, or none
        const char* body;
        bool carries;
    };
    for (const Case& c : {
             Case{"http://h/", nullptr, "", false},
             Case{"http://h/", "Accept", "", false},
             Case{"http://h/", nullptr, "a=1", true},
             Case{"http://anna@h/", nullptr, "", true},
             Case{"http://:pw@h/", nullptr, "", true},
             Case{"http://h/", "Authorization", "", true},
             Case{"http://h/", "cookie", "", true},
             Case{"http://h/", "X-Verify-Credentials-Authorization", "", true},
             Case{"http://h/", "X-Api-Token", "", true},
             Case{"http://h/", "X-Password", "", true},
             Case{"http://h/", "Client-Secret", "", true},
         }) {
        net::URLRequest request{net::URL(c.url)};
        if (c.header) request.setValue(std::string("v"), c.header);
        request.setHTTPBody(std::string_view(c.body));
        EXPECT_EQ(net::carriesCredentials(request), c.carries) << c.url << " " << (c.header ? c.header : "");
    }
}

// A site that moves from http to https on the same host keeps what was sent
// to it (the login included); the way back to http is never taken, and
// another port is another site, not the same one moved.
TEST(RedirectPolicyTest, AnUpgradeToHttpsOnTheSameHostKeepsTheLoginAndHttpIsNeverReachedFromHttps) {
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

    struct Case {
        net::URLRequest request;
        long status;
        const char* location;
        long refusedWith;
    };
    for (const Case& c : {
             Case{request, 307, "https://api.example.com:8443/x", net::URLErrorCode::RedirectToOtherOriginRefused},
             Case{net::URLRequest(net::URL("https://anna:s3cret@api.example.com/a")), 301, "http://api.example.com/a",
                  net::URLErrorCode::SecureConnectionFailed},
             Case{net::URLRequest(net::URL("https://api.example.com/a")), 302, "HTTP://api.example.com/b",
                  net::URLErrorCode::SecureConnectionFailed},
         })
        EXPECT_EQ(refusal(net::redirectedRequest(c.request, c.status, c.location)), c.refusedWith) << c.location;
}

// The connection's side of the policy, on the connection tests' fixture.
class RedirectTest : public URLConnectionTest {};

TEST_F(RedirectTest, FollowsRedirectsAndReportsTheFinalAnswer) {
    server.on("GET", "/old", fakes::Reply::text(302, "moved").withHeader("Location", "/new"));
    server.on("GET", "/new", fakes::Reply::text(200, "here"));
    auto rec = load(request("/old"));
    EXPECT_EQ(rec->events, (std::vector<std::string>{"response", "data", "finish"}));
    EXPECT_EQ(rec->response->statusCode(), 200);
    EXPECT_EQ(rec->response->url().absoluteString(), server.url("/new"));
    EXPECT_EQ(rec->body, "here");
    // Plain http keeps following plain http, in a synchronous send too.
    auto sync = net::URLConnection::sendSynchronousRequest(request("/old"));
    ASSERT_FALSE(sync.error);
    EXPECT_EQ(std::string(sync.data.begin(), sync.data.end()), "here");
}

// A POST answered 302 becomes a GET: its body and the header fields that
// describe it stay behind, so the server is not left waiting for a body.
TEST_F(RedirectTest, APostWithItsOwnLengthRedirectedWithinItsOriginCompletesAsAGet) {
    server.on("POST", "/statuses/update", fakes::Reply::text(302, "").withHeader("Location", "/statuses/update.xml"));
    server.on("GET", "/statuses/update.xml", fakes::Reply::text(200, "updated"));
    net::URLRequest post = request("/statuses/update");
    post.setHTTPMethod("POST");
    post.setHTTPBody(std::string_view("status=hello"));
    post.setValue(std::string("12"), "Content-Length");
    post.setValue(std::string("application/x-www-form-urlencoded"), "Content-Type");
    post.setTimeoutInterval(5);
    auto rec = load(post);
    ASSERT_TRUE(rec->response);
    EXPECT_EQ(rec->response->statusCode(), 200);
    EXPECT_EQ(rec->body, "updated");
    auto sync = net::URLConnection::sendSynchronousRequest(post);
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

// Sent on to another origin, a request keeps only the header fields that
// say nothing of the user.
TEST_F(RedirectTest, AnApiKeyDoesNotReachAnotherOrigin) {
    fakes::HttpServer elsewhere;
    server.on("GET", "/feed", fakes::Reply::text(302, "").withHeader("Location", elsewhere.url("/feed")));
    elsewhere.on("GET", "/feed", fakes::Reply::text(200, "moved feed"));
    net::URLRequest feed = request("/feed");
    feed.setValue(std::string("k-123"), "X-Api-Key");
    feed.setValue(std::string("application/json"), "Accept");
    feed.setValue(std::string("fi"), "Accept-Language");
    auto rec = load(feed);
    EXPECT_EQ(rec->body, "moved feed");
    EXPECT_EQ(server.lastRequest()->header("X-Api-Key"), "k-123");
    ASSERT_EQ(elsewhere.requestCount(), 1u);
    EXPECT_FALSE(elsewhere.lastRequest()->hasHeader("X-Api-Key"));
    EXPECT_EQ(elsewhere.lastRequest()->header("Accept"), "application/json");
    EXPECT_EQ(elsewhere.lastRequest()->header("Accept-Language"), "fi");
}

TEST_F(RedirectTest, ARequestThatDoesNotFollowRedirectsGetsTheRedirectItself) {
    server.on("POST", "/login",
              fakes::Reply::text(302, "moved")
                  .withHeader("Location", "http://callback.invalid/done?oauth_verifier=v1")
                  .withHeader("Set-Cookie", "sid=abc; Path=/"));
    net::URLRequest login = request("/login");
    EXPECT_TRUE(login.followsRedirects());
    login.setHTTPMethod("POST");
    login.setHTTPBody(std::string_view("user=anna"));
    login.setFollowsRedirects(false);
    net::URLRequest copy = login;
    EXPECT_FALSE(copy.followsRedirects());

    auto rec = load(login);
    ASSERT_TRUE(rec->response);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"response", "data", "finish"}));
    EXPECT_EQ(rec->response->statusCode(), 302);
    EXPECT_EQ(rec->response->valueForHeaderField("Location"), "http://callback.invalid/done?oauth_verifier=v1");
    EXPECT_EQ(rec->body, "moved");
    EXPECT_EQ(server.requestCount(), 1u);
    // The cookie of the redirect answer is kept all the same.
    EXPECT_EQ(net::CookieStorage::sharedHTTPCookieStorage().cookiesForURL(net::URL(server.url("/"))).size(), 1u);
}

// Another port is another origin: a request with a body or credentials is
// not followed there, one without them is (without the first site's cookies).
TEST_F(RedirectTest, CredentialsAndBodiesStayWithTheirOrigin) {
    fakes::HttpServer elsewhere;
    elsewhere.on("POST", "/catch", fakes::Reply::text(200, "caught"));
    elsewhere.on("GET", "/catch", fakes::Reply::text(200, "caught"));
    server.on("POST", "/post", fakes::Reply::text(307, "").withHeader("Location", elsewhere.url("/catch")));
    server.on("GET", "/get", fakes::Reply::text(302, "").withHeader("Location", elsewhere.url("/catch")));
    server.on("GET", "/hop", fakes::Reply::text(302, "").withHeader("Location", "/get"));

    net::URLRequest post = request("/post");
    post.setHTTPMethod("POST");
    post.setHTTPBody(std::string_view("username=anna&password=secret"));
    net::URLRequest bearer = request("/hop");  // one same-origin hop first
    bearer.setValue(std::string("Bearer t0k"), "Authorization");
    net::URLRequest basic(net::URL("http://anna:secret@127.0.0.1:" + std::to_string(server.port()) + "/get"));
    net::URLRequest echo = request("/get");
    echo.setValue(std::string("OAuth oauth_token=\"t\""), "X-Verify-Credentials-Authorization");
    for (const net::URLRequest& r : {post, bearer, basic, echo}) {
        SCOPED_TRACE(r.url().absoluteString());
        auto rec = load(r);
        EXPECT_EQ(rec->events, std::vector<std::string>{"fail"});
        ASSERT_TRUE(rec->error);
        EXPECT_EQ(rec->error->code(), net::URLErrorCode::RedirectToOtherOriginRefused);
        auto sync = net::URLConnection::sendSynchronousRequest(r);
        ASSERT_TRUE(sync.error);
        EXPECT_EQ(sync.error->code(), net::URLErrorCode::RedirectToOtherOriginRefused);
    }
    EXPECT_EQ(elsewhere.requestCount(), 0u);

    // Within the origin a body is posted again as before.
    server.on("POST", "/moved", fakes::Reply::text(308, "").withHeader("Location", "/landed"));
    server.on("POST", "/landed", fakes::Reply::text(200, "landed"));
    net::URLRequest same = request("/moved");
    same.setHTTPMethod("POST");
    same.setHTTPBody(std::string_view("a=1"));
    EXPECT_EQ(load(same)->body, "landed");
    EXPECT_EQ(server.lastRequest()->body, "a=1");

    // A plain request follows, and the first site's cookie stays behind.
    server.on("GET", "/login", fakes::Reply::text(200, "in").withHeader("Set-Cookie", "sid=s3cr3t; Path=/"));
    load(request("/login"));
    auto rec = load(request("/get"));
    EXPECT_EQ(rec->body, "caught");
    ASSERT_EQ(elsewhere.requestCount(), 1u);
    EXPECT_FALSE(elsewhere.lastRequest()->hasHeader("Cookie"));
    EXPECT_EQ(server.lastRequest()->header("Cookie"), "sid=s3cr3t");
}

// Location fields that all say the same (names in any case, values with
// blanks around them) are that one address: the redirect is followed, or
// handed on with that address alone. Fields that differ, if only in case,
// refuse a redirect, whether the request follows it or reads it itself, and
// neither address (nor the two read as one) is asked for. An answer that is
// no redirect, a 201 say, is reported whatever its Location fields hold.
TEST_F(RedirectTest, OnlyLocationFieldsThatDifferRefuseARedirect) {
    server.on("GET", "/landed", fakes::Reply::text(200, "landed"));
    const std::string landed = server.url("/landed");
    fakes::RawServer same(
        "HTTP/1.1 302 Found\r\nLocation: " + landed + " \r\nlocation:\t" + landed + "\r\nContent-Length: 0\r\n\r\n", "",
        0);
    net::URLRequest follows(net::URL(same.url("/same")));
    net::URLRequest readsItself = follows;
    readsItself.setFollowsRedirects(false);
    {
        auto rec = load(follows);
        EXPECT_EQ(rec->events, (std::vector<std::string>{"response", "data", "finish"}));
        EXPECT_EQ(rec->body, "landed");
        auto sync = net::URLConnection::sendSynchronousRequest(follows);
        ASSERT_FALSE(sync.error);
        EXPECT_EQ(std::string(sync.data.begin(), sync.data.end()), "landed");
        rec = load(readsItself);
        ASSERT_TRUE(rec->response);
        EXPECT_EQ(rec->response->statusCode(), 302);
        EXPECT_EQ(rec->response->valueForHeaderField("Location"), landed);
    }
    EXPECT_EQ(server.requestCount(), 2u);

    server.on("GET", "/two", fakes::Reply::text(302, "").withHeader("Location", "/a").withHeader("Location", "/b"));
    fakes::RawServer onlyCase("HTTP/1.1 307 Temporary Redirect\r\nLocation: " + landed +
                                  "\r\nLocation: " + server.url("/LANDED") + "\r\nContent-Length: 0\r\n\r\n",
                              "", 0);
    for (const std::string& url : {server.url("/two"), onlyCase.url("/case")}) {
        for (bool follow : {true, false}) {
            SCOPED_TRACE(url + (follow ? " followed" : " read by the caller"));
            net::URLRequest r{net::URL(url)};
            r.setFollowsRedirects(follow);
            auto rec = load(r);
            EXPECT_EQ(rec->events, std::vector<std::string>{"fail"});
            ASSERT_TRUE(rec->error);
            EXPECT_EQ(rec->error->code(), net::URLErrorCode::BadServerResponse);
            EXPECT_EQ(rec->error->localizedDescription(),
                      "The server's answer names more than one address to go on to, so it was not followed.");
            auto sync = net::URLConnection::sendSynchronousRequest(r);
            ASSERT_TRUE(sync.error);
            EXPECT_EQ(sync.error->code(), net::URLErrorCode::BadServerResponse);
            EXPECT_FALSE(sync.response);
        }
    }
    for (const auto& sent : server.requests()) EXPECT_NE(sent.path, "/a");
    EXPECT_EQ(server.requestCount(), 6u);  // /landed twice, /two four times

    server.on("POST", "/notes",
              fakes::Reply::text(201, "created").withHeader("Location", "/notes/1").withHeader("Location", "/notes/2"));
    server.on("POST", "/notes-once",
              fakes::Reply::text(201, "created").withHeader("Location", "/notes/1").withHeader("location", "/notes/1"));
    for (const char* path : {"/notes", "/notes-once"}) {
        SCOPED_TRACE(path);
        net::URLRequest post = request(path);
        post.setHTTPMethod("POST");
        post.setHTTPBody(std::string_view("text=hi"));
        auto rec = load(post);
        EXPECT_EQ(rec->events, (std::vector<std::string>{"response", "data", "finish"}));
        ASSERT_TRUE(rec->response);
        EXPECT_EQ(rec->response->statusCode(), 201);
        EXPECT_EQ(rec->response->valueForHeaderField("Location"),
                  std::string(path) == "/notes" ? "/notes/1, /notes/2" : "/notes/1");
        auto sync = net::URLConnection::sendSynchronousRequest(post);
        EXPECT_FALSE(sync.error);
        ASSERT_TRUE(sync.response);
        EXPECT_EQ(sync.response->statusCode(), 201);
    }
}

}  // namespace
