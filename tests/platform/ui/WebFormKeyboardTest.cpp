// A page's form from the keyboard: Tab goes through its fields, then its
// check box and its button; Space ticks the box and presses the button.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "fakes/HttpServer.h"
#include "platform/ui/WebView.h"

using namespace ui;

namespace {

class Loads : public WebViewDelegate {
public:
    void webViewDidFinishLoad(WebView&) override { ++finished; }
    int finished = 0;
};

class WebFormKeyboardTest : public uitest::UITest {
protected:
    bool waitFor(const std::function<bool()>& cond) { return base::RunLoop::main().runUntil(cond, 10); }
    bool press(const char* name) { return app().pressKey(*parseKeyName(name)); }
    std::string focusedName() {
        auto control = std::dynamic_pointer_cast<Control>(app().focusedView());
        return control ? control->className() + " " + control->accessibleName() : "(none)";
    }
    fakes::HttpServer server_;
    std::shared_ptr<Loads> loads_ = std::make_shared<Loads>();
};

TEST_F(WebFormKeyboardTest, TabGoesThroughTheFieldsTheBoxAndTheButton) {
    server_.on("GET", "/form",
               fakes::Reply::text(200,
                                  "<form method=post action=/in>"
                                  "<input name=user placeholder=Name><input type=password name=pw placeholder=Password>"
                                  "<input type=checkbox name=keep value=1> Keep me signed in"
                                  "<input type=submit name=go value=Go></form>",
                                  "text/html"));
    server_.on("POST", "/in", fakes::Reply::text(200, "<title>In</title>", "text/html"));
    auto web = std::make_shared<WebView>(Rect(0, 20, 320, 460));
    web->setDelegate(loads_);
    window_->addSubview(web);
    web->loadRequest(net::URLRequest(net::URL(server_.url("/form"))));
    ASSERT_TRUE(waitFor([&] { return loads_->finished == 1; }));
    advance(0.01);

    ASSERT_TRUE(press("Tab"));
    app().typeText("user1");
    press("Tab");
    app().typeText("pw");
    press("Tab");
    EXPECT_EQ(focusedName(), "CheckBox Keep me signed in");
    press("Tab");
    EXPECT_EQ(focusedName(), "Button Go");
    press("shift+Tab");
    EXPECT_EQ(focusedName(), "CheckBox Keep me signed in");
    press("space");  // ticks the box
    press("Tab");
    const std::size_t before = server_.requestCount();
    press("space");  // presses Go
    ASSERT_TRUE(waitFor([&] { return server_.requestCount() > before; }));
    EXPECT_EQ(server_.lastRequest()->path, "/in");
    EXPECT_EQ(server_.lastRequest()->body, "user=user1&pw=pw&keep=1&go=Go");
}

}  // namespace
