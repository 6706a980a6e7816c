#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ConnectionTestSupport.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CookieStorage.h"

namespace {

using nettest::Recorder;
using nettest::URLConnectionTest;

TEST_F(URLConnectionTest, ReportsResponseDataAndFinishInOrder) {
    server.on("GET", "/hello", fakes::Reply::text(200, "hello world").withHeader("X-Extra", "yes"));
    auto rec = load(request("/hello?a=1"));
    EXPECT_EQ(rec->events, (std::vector<std::string>{"response", "data", "finish"}));
    ASSERT_TRUE(rec->response);
    EXPECT_EQ(rec->response->statusCode(), 200);
    EXPECT_EQ(rec->response->valueForHeaderField("x-extra"), "yes");
    EXPECT_EQ(rec->response->mimeType(), "text/plain");
    EXPECT_EQ(rec->response->url().absoluteString(), server.url("/hello?a=1"));
    EXPECT_EQ(rec->body, "hello world");

    auto sent = server.lastRequest();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "GET");
    EXPECT_EQ(sent->path, "/hello");
    EXPECT_EQ(sent->query, "a=1");
    EXPECT_EQ(sent->body, "");
    EXPECT_FALSE(sent->hasHeader("Content-Length"));
    EXPECT_FALSE(sent->hasHeader("Expect"));
    EXPECT_EQ(sent->header("User-Agent"), "Tolvek/0.1");
}

TEST_F(URLConnectionTest, ErrorStatusesAreAnswersNotFailures) {
    server.on("GET", "/denied", fakes::Reply::text(401, "who are you"));
    server.on("GET", "/broken", fakes::Reply::text(500, "it broke"));
    for (auto [path, status, body] :
         {std::tuple{"/denied", 401, "who are you"}, std::tuple{"/broken", 500, "it broke"}}) {
        auto rec = load(request(path));
        EXPECT_EQ(rec->events, (std::vector<std::string>{"response", "data", "finish"})) << path;
        ASSERT_TRUE(rec->response);
        EXPECT_EQ(rec->response->statusCode(), status);
        EXPECT_EQ(rec->body, body);
    }
}

TEST_F(URLConnectionTest, PostsTheBodyByteForByte) {
    server.on("POST", "/add", fakes::Reply::text(201, "made"));
    net::URLRequest r = request("/add");
    r.setHTTPMethod("POST");
    const std::string body =
        "text=Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x9C\x93 \xF0\x9F\x98\x80&n=%2B1";
    r.setHTTPBody(std::string_view(body));
    r.setValue(std::string("application/x-www-form-urlencoded; charset=utf-8"), "Content-Type");
    r.setValue(std::string("1"), "X-Custom");
    auto rec = load(r);
    ASSERT_TRUE(rec->response);
    EXPECT_EQ(rec->response->statusCode(), 201);
    auto sent = server.lastRequest();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "POST");
    EXPECT_EQ(sent->body, body);
    EXPECT_EQ(sent->header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(sent->header("X-Custom"), "1");
    EXPECT_EQ(sent->form().at("n"), "+1");
}

TEST_F(URLConnectionTest, OtherMethodsAndEmptyPosts) {
    server.on("DELETE", "/item", fakes::Reply::text(200, "gone"));
    server.on("POST", "/empty", fakes::Reply::text(200, "ok"));
    net::URLRequest del = request("/item");
    del.setHTTPMethod("DELETE");
    EXPECT_EQ(load(del)->body, "gone");
    net::URLRequest post = request("/empty");
    post.setHTTPMethod("POST");
    EXPECT_EQ(load(post)->body, "ok");
    auto sent = server.lastRequest();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "POST");
    EXPECT_EQ(sent->header("Content-Length"), "0");
}

TEST_F(URLConnectionTest, ARefusedConnectionFailsOnceWithoutResponse) {
    fakes::RefusedPort refused;
    auto rec = load(net::URLRequest(net::URL(refused.url("/x"))));
    EXPECT_EQ(rec->events, (std::vector<std::string>{"fail"}));
    EXPECT_FALSE(rec->response);
    ASSERT_TRUE(rec->error);
    EXPECT_EQ(rec->error->domain(), net::URLErrorDomain);
    EXPECT_EQ(rec->error->code(), net::URLErrorCode::CannotConnectToHost);
    EXPECT_FALSE(rec->error->localizedDescription().empty());
    EXPECT_NE(rec->error->description().find("NSURLErrorDomain"), std::string::npos);
}

TEST_F(URLConnectionTest, ADroppedConnectionFailsWithoutResponse) {
    server.on("GET", "/drop", fakes::Reply::close());
    auto rec = load(request("/drop"));
    EXPECT_EQ(rec->events, (std::vector<std::string>{"fail"}));
    EXPECT_FALSE(rec->response);
    ASSERT_TRUE(rec->error);
    EXPECT_EQ(rec->error->code(), net::URLErrorCode::NetworkConnectionLost);
}

TEST_F(URLConnectionTest, ACancelledConnectionReportsNothing) {
    server.on("GET", "/slow", fakes::Reply::text(200, "late").after(0.3));
    auto rec = std::make_shared<Recorder>();
    auto connection = net::URLConnection::connectionWithRequest(request("/slow"), rec);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(server.waitForRequests(1));
    connection->cancel();
    base::RunLoop::main().runUntil([] { return false; }, 0.8);
    EXPECT_TRUE(rec->events.empty());
    // Cancelling before anything arrived on the main loop also holds when
    // the answer is already on its way.
    server.on("GET", "/fast", fakes::Reply::text(200, "quick"));
    auto rec2 = std::make_shared<Recorder>();
    auto c2 = net::URLConnection::connectionWithRequest(request("/fast"), rec2);
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(server.waitForClosedConnections(2));  // the answer has gone out whole
    c2->cancel();
    base::RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(rec2->events.empty());
}

TEST_F(URLConnectionTest, CancelInsideACallbackStopsTheRest) {
    server.on("GET", "/body", fakes::Reply::text(200, std::string(100000, 'x')));
    auto rec = std::make_shared<Recorder>();
    rec->cancelOnResponse = true;
    auto connection = net::URLConnection::connectionWithRequest(request("/body"), rec);
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return !rec->events.empty(); }, 60));
    // Time for a report that should not come (the body is on its way).
    base::RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"response"}));
}

TEST_F(URLConnectionTest, KeepsItsDelegateAliveWhileRunning) {
    server.on("GET", "/x", fakes::Reply::text(200, "x"));
    static bool finished = false;
    struct Lonely : net::URLConnectionDelegate {
        void didFinishLoading(net::URLConnection&) override { finished = true; }
    };
    auto delegate = std::make_shared<Lonely>();
    std::weak_ptr<Lonely> weak = delegate;
    auto connection = net::URLConnection::connectionWithRequest(request("/x"), std::move(delegate));
    base::RunLoop::main().runUntil([] { return finished; }, 10);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(weak.expired());  // released once the connection ended
}

TEST_F(URLConnectionTest, CredentialsInTheURLGoOutAsBasicAuth) {
    server.requireBasicAuth("me@example.com", "p@ss:w+rd");
    server.on("GET", "/private", fakes::Reply::text(200, "secret"));
    auto rec = load(net::URLRequest(
        net::URL("http://me%40example.com:p%40ss%3Aw+rd@127.0.0.1:" + std::to_string(server.port()) + "/private")));
    ASSERT_TRUE(rec->response);
    EXPECT_EQ(rec->response->statusCode(), 200);
    EXPECT_EQ(rec->body, "secret");
    auto creds = server.lastRequest()->basicCredentials();
    ASSERT_TRUE(creds);
    EXPECT_EQ(creds->first, "me@example.com");
    EXPECT_EQ(creds->second, "p@ss:w+rd");

    // Without them the challenge comes back as an answer.
    auto denied = load(request("/private"));
    ASSERT_TRUE(denied->response);
    EXPECT_EQ(denied->response->statusCode(), 401);
    EXPECT_NE(denied->response->valueForHeaderField("WWW-Authenticate")->find("Basic"), std::string::npos);
}

TEST_F(URLConnectionTest, SharesCookiesBetweenConnections) {
    server.on("GET", "/login", fakes::Reply::text(200, "in").withHeader("Set-Cookie", "sid=s3cr3t; Path=/"));
    server.on("GET", "/page", fakes::Reply::text(200, "page"));
    load(request("/login"));
    auto& storage = net::CookieStorage::sharedHTTPCookieStorage();
    auto cookies = storage.cookiesForURL(net::URL(server.url("/page")));
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0].value, "s3cr3t");
    load(request("/page"));
    EXPECT_EQ(server.lastRequest()->header("Cookie"), "sid=s3cr3t");

    net::URLRequest without = request("/page");
    without.setHTTPShouldHandleCookies(false);
    load(without);
    EXPECT_FALSE(server.lastRequest()->hasHeader("Cookie"));

    for (const auto& c : storage.cookiesForURL(net::URL(server.url("/")))) storage.deleteCookie(c);
    load(request("/page"));
    EXPECT_FALSE(server.lastRequest()->hasHeader("Cookie"));
}

// The request's own body going out is no answer: the server said nothing.
TEST_F(URLConnectionTest, AnIdleServerTimesOut) {
    server.on("POST", "/stall", fakes::Reply::text(200, "too late").after(4));
    net::URLRequest r = request("/stall");
    r.setHTTPMethod("POST");
    r.setHTTPBody(std::string_view("status=Did+50+push-ups"));
    r.setTimeoutInterval(1);
    auto rec = load(r);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"fail"}));
    ASSERT_TRUE(rec->error);
    EXPECT_EQ(rec->error->code(), net::URLErrorCode::TimedOut);
    EXPECT_EQ(rec->error->localizedDescription(),
              "The server stopped answering: nothing came for 1 second, so the request was given up.");
}

// A server that sends a byte now and then holds a request no better than a
// silent one: it fails once an interval passes with next to nothing coming.
TEST_F(URLConnectionTest, ATricklingServerTimesOut) {
    server.on("GET", "/trickle", fakes::Reply::trickle(100000, 0.1));
    net::URLRequest r = request("/trickle");
    r.setTimeoutInterval(1);
    auto rec = load(r);
    ASSERT_TRUE(rec->done());
    EXPECT_EQ(rec->events.back(), "fail");
    ASSERT_TRUE(rec->error);
    EXPECT_EQ(rec->error->code(), net::URLErrorCode::TimedOut);
    const std::string& says = rec->error->localizedDescription();
    EXPECT_EQ(says.rfind("The server answers too slowly: only ", 0), 0u) << says;
    EXPECT_NE(says.find(" bytes came in the last second, so the request was given up."), std::string::npos) << says;
    auto sync = net::URLConnection::sendSynchronousRequest(r);
    ASSERT_TRUE(sync.error);
    EXPECT_EQ(sync.error->code(), net::URLErrorCode::TimedOut);
}

// The stall rule counts the bytes of the last interval, wherever it falls:
// a burst of 255 bytes every 0.7 intervals leaves an interval with 255 in it
// soon after the first one is over, while 256 bytes at that pace keep going
// to the end.
TEST_F(URLConnectionTest, TheStallRuleCountsTheBytesOfTheLastInterval) {
    const double interval = 0.8, pace = 0.7 * interval;
    server.on("GET", "/255", fakes::Reply::trickle(8 * 255, pace, 255));
    server.on("GET", "/256", fakes::Reply::trickle(4 * 256, pace, 256));
    auto slow = std::make_shared<Recorder>(), enough = std::make_shared<Recorder>();
    net::URLRequest r255 = request("/255"), r256 = request("/256");
    r255.setTimeoutInterval(interval);
    r256.setTimeoutInterval(interval);
    auto c255 = net::URLConnection::connectionWithRequest(r255, slow);
    auto c256 = net::URLConnection::connectionWithRequest(r256, enough);
    base::RunLoop::main().runUntil([&] { return slow->done() && enough->done(); }, 10);

    ASSERT_TRUE(slow->error);
    EXPECT_EQ(slow->error->code(), net::URLErrorCode::TimedOut);
    EXPECT_EQ(slow->error->localizedDescription(),
              "The server answers too slowly: only 255 bytes came in the last 0.8 seconds, so the request was "
              "given up.");
    // It ended within the first interval after the one the first burst
    // fell in, before a third burst came.
    EXPECT_EQ(slow->body.size(), 2u * 255);
    EXPECT_EQ(enough->events, (std::vector<std::string>{"response", "data", "finish"}));
    EXPECT_EQ(enough->body.size(), 4u * 256);
}

TEST_F(URLConnectionTest, AnAnswerThatCannotBeDecompressedSaysSo) {
    server.on("GET", "/packed",
              fakes::Reply::text(200, "this is not gzip at all").withHeader("Content-Encoding", "gzip"));
    auto rec = load(request("/packed"));
    ASSERT_TRUE(rec->error);
    EXPECT_EQ(rec->error->code(), net::URLErrorCode::CannotDecodeContentData);
    EXPECT_NE(rec->error->localizedDescription(), "An unknown error occurred.");
}

TEST_F(URLConnectionTest, UntrustedCertificatesAreRefused) {
    fakes::HttpServer tls(true);
    tls.on("GET", "/", fakes::Reply::text(200, "should not be read"));
    auto rec = load(net::URLRequest(net::URL(tls.url("/"))));
    EXPECT_EQ(rec->events, (std::vector<std::string>{"fail"}));
    ASSERT_TRUE(rec->error);
    EXPECT_TRUE(rec->error->code() == net::URLErrorCode::ServerCertificateUntrusted ||
                rec->error->code() == net::URLErrorCode::SecureConnectionFailed)
        << rec->error->description();
    EXPECT_EQ(tls.requestCount(), 0u);
}

TEST_F(URLConnectionTest, RequestsThatCannotBeHandledMakeNoConnection) {
    auto rec = std::make_shared<Recorder>();
    EXPECT_FALSE(net::URLConnection::connectionWithRequest(net::URLRequest(net::URL("ftp://127.0.0.1/x")), rec));
    EXPECT_FALSE(net::URLConnection::connectionWithRequest(net::URLRequest(net::URL("not a url")), rec));
    EXPECT_FALSE(net::URLConnection::canHandleRequest(net::URLRequest()));
}

TEST_F(URLConnectionTest, StartsLaterWhenAsked) {
    server.on("GET", "/later", fakes::Reply::text(200, "now"));
    auto rec = std::make_shared<Recorder>();
    auto c = net::URLConnection::create(request("/later"), rec, false);
    base::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(server.requestCount(), 0u);
    c->start();
    c->start();
    base::RunLoop::main().runUntil([&] { return rec->done(); }, 10);
    EXPECT_EQ(rec->body, "now");
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(URLConnectionTest, SynchronousSendFromAWorkerThread) {
    server.on("POST", "/sync", fakes::Reply::text(200, "done"));
    net::SynchronousResult ok, refused;
    fakes::RefusedPort closed;
    std::thread worker([&] {
        net::URLRequest r = request("/sync");
        r.setHTTPMethod("POST");
        r.setHTTPBody(std::string_view("a=1"));
        ok = net::URLConnection::sendSynchronousRequest(r);
        refused = net::URLConnection::sendSynchronousRequest(net::URLRequest(net::URL(closed.url())));
    });
    worker.join();
    ASSERT_TRUE(ok.response);
    EXPECT_FALSE(ok.error);
    EXPECT_EQ(ok.response->statusCode(), 200);
    EXPECT_EQ(std::string(ok.data.begin(), ok.data.end()), "done");
    EXPECT_EQ(server.lastRequest()->body, "a=1");
    EXPECT_FALSE(refused.response);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), net::URLErrorCode::CannotConnectToHost);
    auto bad = net::URLConnection::sendSynchronousRequest(net::URLRequest(net::URL("mailto:x@y")));
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->code(), net::URLErrorCode::UnsupportedURL);
}

}  // namespace

namespace {

// Test runs can forbid every address but the loopback.
class LoopbackOnlyTest : public URLConnectionTest {
protected:
    void SetUp() override {
        URLConnectionTest::SetUp();
        const char* old = std::getenv("TOLVEK_LOOPBACK_ONLY");
        saved_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TOLVEK_LOOPBACK_ONLY", "1", 1);
    }
    void TearDown() override {
        if (saved_) ::setenv("TOLVEK_LOOPBACK_ONLY", saved_->c_str(), 1);
        else ::unsetenv("TOLVEK_LOOPBACK_ONLY");
        URLConnectionTest::TearDown();
    }
    std::optional<std::string> saved_;
};

TEST_F(LoopbackOnlyTest, OtherHostsFailBeforeAnythingGoesOut) {
    // 192.0.2.0/24 is reserved for documentation and never routed.
    auto rec = load(net::URLRequest(net::URL("http://192.0.2.1/x")));
    EXPECT_EQ(rec->events, (std::vector<std::string>{"fail"}));
    ASSERT_TRUE(rec->error);
    EXPECT_EQ(rec->error->code(), net::URLErrorCode::CannotConnectToHost);
    auto sync = net::URLConnection::sendSynchronousRequest(net::URLRequest(net::URL("https://192.0.2.1/")));
    ASSERT_TRUE(sync.error);
    EXPECT_FALSE(sync.response);
}

TEST_F(LoopbackOnlyTest, RedirectsAwayFromTheLoopbackAreRefused) {
    server.on("GET", "/away", fakes::Reply::text(302, "").withHeader("Location", "http://192.0.2.1/"));
    server.on("GET", "/near", fakes::Reply::text(200, "still here"));
    auto rec = load(request("/away"));
    EXPECT_EQ(rec->events, (std::vector<std::string>{"fail"}));
    EXPECT_EQ(rec->error->code(), net::URLErrorCode::CannotConnectToHost);
    EXPECT_EQ(load(request("/near"))->body, "still here");
}

}  // namespace

namespace {

// Header values cannot add header lines, and answers cannot run past what
// the loader reads. (The redirect rules are tested with their policy, in
// RedirectPolicyTest.cpp.)
class URLConnectionSafetyTest : public URLConnectionTest {};

TEST_F(URLConnectionSafetyTest, HeaderValuesWithLineBreaksAreRefused) {
    server.on("GET", "/h", fakes::Reply::text(200, "ok"));
    for (const std::string& value : {std::string("a\r\nX-Injected: 1"), std::string("a\nb"), std::string("a\rb")}) {
        net::URLRequest r = request("/h");
        r.setValue(value, "X-Note");
        auto rec = load(r);
        ASSERT_TRUE(rec->error) << value;
        EXPECT_EQ(rec->events, std::vector<std::string>{"fail"});
        auto sync = net::URLConnection::sendSynchronousRequest(r);
        EXPECT_TRUE(sync.error);
    }
    net::URLRequest badName = request("/h");
    badName.setValue("v", "X-A\r\nX-B");
    EXPECT_TRUE(net::URLConnection::sendSynchronousRequest(badName).error);
    EXPECT_EQ(server.requestCount(), 0u);  // nothing reached the server
    // An ordinary value still goes through.
    net::URLRequest fine = request("/h");
    fine.setValue("plain value", "X-Note");
    EXPECT_FALSE(net::URLConnection::sendSynchronousRequest(fine).error);
    EXPECT_EQ(server.lastRequest()->header("X-Note"), "plain value");
}

// A redirect somewhere that is no web page is not followed, an empty
// Location leaves the answer as it is, a fragment keeps the path, and a
// header too long to read says so: each as the asynchronous and the
// synchronous send report it.
TEST_F(URLConnectionSafetyTest, OddRedirectsAndOverlongHeadersSayWhatHappened) {
    const std::size_t huge = std::size_t{200} << 20;
    fakes::RawServer longLine("HTTP/1.1 200 OK\r\nX-Long: ", std::string(65536, 'a'), huge);
    fakes::RawServer manyLines("HTTP/1.1 200 OK\r\n", "X-Filler: " + std::string(1000, 'a') + "\r\n", huge);
    fakes::RawServer emptyLocation("HTTP/1.1 302 Found\r\nLocation: \r\nContent-Length: 5\r\n\r\nstays", "", 0);
    server.once("GET", "/a/b", fakes::Reply::text(302, "").withHeader("Location", "#top"));
    server.once("GET", "/a/b", fakes::Reply::text(302, "").withHeader("Location", "#top"));
    server.on("GET", "/a/b", fakes::Reply::text(200, "top"));
    const std::string notAPage =
        "failed -1002: The server sent the request on to an address that is not a web page. It was not followed.";
    const std::string tooLong = "failed -1011: The server's answer was not read: its header is too long.";
    std::vector<std::pair<std::string, std::string>> rows;  // address, what happens
    for (const char* target :
         {"file:///etc/passwd", "FILE:/etc/passwd", "data:text/html,<b>hi</b>", "javascript:alert(1)", "about:blank"}) {
        const std::string path = "/to-" + std::to_string(rows.size());
        server.on("GET", path, fakes::Reply::text(302, "").withHeader("Location", target));
        rows.emplace_back(server.url(path), notAPage);
    }
    rows.emplace_back(emptyLocation.url(), "302 stays");
    rows.emplace_back(server.url("/a/b?q=1"), "200 top");
    rows.emplace_back(longLine.url(), tooLong);
    rows.emplace_back(manyLines.url(), tooLong);

    // "failed CODE: what the user reads", or "STATUS body".
    auto outcome = [](const std::optional<net::Error>& error, const std::optional<net::URLResponse>& response,
                      const std::string& body) {
        return error ? "failed " + std::to_string(error->code()) + ": " + error->localizedDescription()
                     : std::to_string(response->statusCode()) + " " + body;
    };
    for (const auto& [address, expected] : rows) {
        SCOPED_TRACE(address);
        auto rec = load(net::URLRequest(net::URL(address)));
        EXPECT_EQ(outcome(rec->error, rec->response, rec->body), expected);
        auto sync = net::URLConnection::sendSynchronousRequest(net::URLRequest(net::URL(address)));
        EXPECT_EQ(outcome(sync.error, sync.response, std::string(sync.data.begin(), sync.data.end())), expected);
    }
    // The fragment stayed behind; the path and query went again.
    for (const auto& sent : server.requests()) {
        if (sent.path.rfind("/a/", 0) == 0) {
            EXPECT_EQ(sent.path + "?" + sent.query, "/a/b?q=1");
        }
    }
    // The overlong answers were given up after a small part of them.
    EXPECT_LT(longLine.bytesSent(), huge / 8);
    EXPECT_LT(manyLines.bytesSent(), huge / 8);
}

// Answers longer than the bound end the request instead of filling memory,
// whether their length is announced or not.
TEST_F(URLConnectionSafetyTest, AnswersBeyondTheBoundFailAndAreNotKept) {
    server.on("GET", "/endless", fakes::Reply::stream(64 * net::MaximumResponseLength));
    server.on("GET", "/announced", fakes::Reply::text(200, std::string(net::MaximumResponseLength + 1, 'y')));
    auto rec = load(request("/endless"));
    ASSERT_TRUE(rec->error);
    EXPECT_EQ(rec->error->code(), net::URLErrorCode::DataLengthExceedsMaximum);
    EXPECT_NE(rec->error->localizedDescription().find("too large"), std::string::npos);
    EXPECT_LE(rec->body.size(), net::MaximumResponseLength);
    auto sync = net::URLConnection::sendSynchronousRequest(request("/announced"));
    ASSERT_TRUE(sync.error);
    EXPECT_EQ(sync.error->code(), net::URLErrorCode::DataLengthExceedsMaximum);
    EXPECT_TRUE(sync.data.empty());
}

}  // namespace
