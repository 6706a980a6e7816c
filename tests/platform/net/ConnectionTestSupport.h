#pragma once
// What the connection tests share: a delegate that records every report of
// a connection, and the fixture that loads requests from a loopback server.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "fakes/HttpServer.h"
#include "platform/base/RunLoop.h"
#include "platform/net/CookieStorage.h"
#include "platform/net/URLConnection.h"

namespace nettest {

// Records every report of a connection, in order.
class Recorder : public net::URLConnectionDelegate {
public:
    std::vector<std::string> events;
    std::optional<net::URLResponse> response;
    std::string body;
    std::optional<net::Error> error;
    bool cancelOnResponse = false;

    void didReceiveResponse(net::URLConnection& c, const net::URLResponse& r) override {
        events.push_back("response");
        response = r;
        if (cancelOnResponse) c.cancel();
    }
    void didReceiveData(net::URLConnection&, const base::Data& d) override {
        if (events.empty() || events.back() != "data") events.push_back("data");
        body.append(d.begin(), d.end());
    }
    void didFinishLoading(net::URLConnection&) override { events.push_back("finish"); }
    void didFailWithError(net::URLConnection&, const net::Error& e) override {
        events.push_back("fail");
        error = e;
    }
    bool done() const { return !events.empty() && (events.back() == "finish" || events.back() == "fail"); }
};

class URLConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { base::RunLoop::main(); }
    void TearDown() override { net::CookieStorage::sharedHTTPCookieStorage().deleteAllCookies(); }

    std::shared_ptr<Recorder> load(const net::URLRequest& request) {
        auto rec = std::make_shared<Recorder>();
        auto connection = net::URLConnection::connectionWithRequest(request, rec);
        EXPECT_TRUE(connection);
        base::RunLoop::main().runUntil([&] { return rec->done(); }, 10);
        // Anything more would be a second report.
        base::RunLoop::main().runUntil([] { return false; }, 0.05);
        return rec;
    }
    net::URLRequest request(const std::string& path) { return net::URLRequest(net::URL(server.url(path))); }

    test::TempHome home;
    fakes::HttpServer server;
};

}  // namespace nettest
