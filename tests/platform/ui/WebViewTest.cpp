#include <filesystem>
#include <fstream>
#include <functional>

#include "UITestSupport.h"
#include "platform/net/URLConnection.h"

using namespace ui;

namespace {

class Recorder : public WebViewDelegate {
public:
    bool shouldStartLoadWithRequest(WebView&, const net::URLRequest& request, WebViewNavigationType type) override {
        asked.push_back(request.url().absoluteString());
        types.push_back(type);
        // The login dialog's own scheme is handled by the application, not loaded.
        return request.url().scheme() != "fbconnect";
    }
    void webViewDidFinishLoad(WebView&) override { ++finished; }
    void didFailLoadWithError(WebView&, const net::Error& error) override { errors.push_back(error.code()); }
    std::vector<std::string> asked;
    std::vector<WebViewNavigationType> types;
    std::vector<long> errors;
    int finished = 0;
};

class WebViewTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        web_ = std::make_shared<WebView>(Rect(0, 20, 320, 460));
        web_->setDelegate(recorder_);
        window_->addSubview(web_);
    }
    std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
    std::shared_ptr<WebView> web_;
};

TEST_F(WebViewTest, AnHTMLStringLoadsWithItsTitleTextAndLinks) {
    web_->loadHTMLString(
        "<html><head><title>Log in &amp; share</title><script>var x = '<p>no</p>';</script></head>"
        "<body><h1>Welcome</h1><p>Tap   below to\n continue.</p><a href=\"/next?step=2\">Next step</a>"
        "<a href='fbconnect://success#token=abc'>Allow</a></body></html>",
        "https://example.test/dialog/oauth");
    EXPECT_TRUE(web_->isLoading());
    EXPECT_EQ(recorder_->finished, 0);
    advance(0.01);
    EXPECT_EQ(recorder_->finished, 1);
    EXPECT_FALSE(web_->isLoading());
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.title"), "Log in & share");
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.body.innerText"),
              "Welcome\nTap below to continue.\nNext step\nAllow");
    ASSERT_EQ(web_->page().links.size(), 2u);
    EXPECT_EQ(web_->page().links[0].href, "https://example.test/next?step=2");
    EXPECT_TRUE(app().isTextVisible("Tap below to continue."));
}

// The title is not drawn in the page (a browser shows it in its own bar);
// headings are bold, each level smaller than the one above, the text below
// them plain.
TEST_F(WebViewTest, TheTitleIsNotDrawnAndHeadingsAreBoldAndStepDown) {
    web_->loadHTMLString(
        "<title>Window title</title><h1>First</h1><h2>Second</h2><h3>Third <a href=/x>link</a></h3>"
        "<h4>Fourth</h4><h5>Fifth</h5><h6>Sixth</h6><p>Plain text",
        "https://example.test/");
    advance(0.01);
    web_->layoutIfNeeded();
    EXPECT_FALSE(app().isTextVisible("Window title"));
    EXPECT_EQ(web_->displayedText().find("Window title"), std::string::npos);
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.title"), "Window title");
    WebPageLayout layout;
    layout.setPage(web_->page(), 300);
    std::vector<std::pair<std::string, gfx::Font>> fonts;
    for (std::size_t i = 0; i < layout.size(); ++i) fonts.emplace_back(layout.text(i), layout.font(i));
    ASSERT_EQ(fonts.size(), 8u);
    EXPECT_EQ(fonts[0].first, "First");
    // The blocks of h1 to h6 (the link in the h3 stands between).
    const std::size_t headings[] = {0, 1, 2, 4, 5, 6};
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(fonts[headings[k]].first);
        EXPECT_TRUE(fonts[headings[k]].second.isBold());
        if (k > 0) {
            EXPECT_LT(fonts[headings[k]].second.pointSize(), fonts[headings[k - 1]].second.pointSize());
        }
    }
    EXPECT_EQ(fonts[3].first, "link");  // a link keeps the look of links
    EXPECT_FALSE(fonts[3].second.isBold());
    EXPECT_EQ(fonts[7].first, "Plain text");
    EXPECT_FALSE(fonts[7].second.isBold());
    EXPECT_LT(fonts[7].second.pointSize(), fonts[0].second.pointSize());
    // The first heading starts where the title used to be.
    EXPECT_LT(layout.frame(0).minY(), 15);
}

TEST_F(WebViewTest, TheWheelScrollsALongPageToItsEndAndTapsLandWhereItShows) {
    std::string html = "<html><body>";
    for (int i = 0; i < 40; ++i) html += "<p>Paragraph " + std::to_string(i) + "</p>";
    html += "<a href=\"fbconnect://success\">Allow</a></body></html>";
    web_->loadHTMLString(html, "https://example.test/dialog");
    advance(0.01);
    EXPECT_FALSE(app().findElement("Allow"));  // below the view's bottom
    for (int i = 0; i < 30; ++i) app().scrollWheel(Point(160, 200), 0, -1);
    const Float bottom = web_->bounds().minY();
    EXPECT_GT(bottom, 0);
    app().scrollWheel(Point(160, 200), 0, -1);  // at the end
    EXPECT_EQ(web_->bounds().minY(), bottom);
    auto link = app().findElement("Allow");
    ASSERT_TRUE(link);
    EXPECT_LT(link->frame.maxY(), 480);
    EXPECT_GT(link->frame.minY(), 20);
    tap(link->frame.center());
    advance(0.01);
    ASSERT_FALSE(recorder_->asked.empty());
    EXPECT_EQ(recorder_->asked.back(), "fbconnect://success");
    // The next page starts at its top; a short one does not scroll.
    web_->loadHTMLString("<p>Done</p>", "https://example.test/done");
    advance(0.01);
    EXPECT_EQ(web_->bounds().minY(), 0);
    app().scrollWheel(Point(160, 200), 0, -1);
    EXPECT_EQ(web_->bounds().minY(), 0);
}

// A page far taller than the view is measured only where it shows: the
// wheel still reaches its very end, where the last link lies where it is
// drawn and a tap lands on it.
TEST_F(WebViewTest, TheEndOfAVeryLongPageIsReachedAndItsLastLinkTaken) {
    std::string words;
    for (int i = 0; words.size() < 120 * 1024; ++i) words += "word" + std::to_string(i) + " ";
    web_->loadHTMLString("<title>Long</title><p>" + words + "</p><p>" + words + "</p><a href='fbconnect://end'>End</a>",
                         "https://example.test/");
    advance(0.01);
    web_->layoutIfNeeded();
    EXPECT_FALSE(app().isTextVisible("Long"));  // the title is not drawn in the page
    int notches = 0;
    Float last = -1;
    while (web_->bounds().minY() != last && notches < 5000) {
        last = web_->bounds().minY();
        app().scrollWheel(Point(160, 200), 0, -1);
        ++notches;
    }
    EXPECT_GT(notches, 50);
    EXPECT_LT(notches, 5000);
    auto link = app().findElement("End");
    ASSERT_TRUE(link);
    EXPECT_GT(link->frame.minY(), 20);
    EXPECT_LT(link->frame.maxY(), 480);
    // The page ends just below it.
    EXPECT_NEAR(link->frame.maxY(), web_->frame().maxY() - 10, 1);
    tap(link->frame.center());
    advance(0.01);
    EXPECT_EQ(recorder_->asked.back(), "fbconnect://end");
}

// A large page is read a slice at a time; a page loaded meanwhile takes its
// place, and what was read of the first never shows.
TEST_F(WebViewTest, APageLoadedWhileALargeOneIsReadReplacesIt) {
    std::string large = "<title>Large</title>";
    while (large.size() < 2 * 1024 * 1024) large += "<p>Some text of the large page.</p>";
    web_->loadHTMLString(large, "https://example.test/large");
    advance(0.0005);
    EXPECT_TRUE(web_->isLoading());
    web_->loadHTMLString("<title>Small</title><p>Done</p>", "https://example.test/small");
    advance(1);
    EXPECT_FALSE(web_->isLoading());
    EXPECT_EQ(recorder_->finished, 1);
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.title"), "Small");
    web_->loadHTMLString(large, "https://example.test/large");
    advance(1);
    EXPECT_EQ(recorder_->finished, 2);
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.title"), "Large");
}

// Fields are made for the first two hundred inputs only; a page with more
// says so, and its form still posts every field.
TEST_F(WebViewTest, APageWithVeryManyFieldsShowsTheFirstAndANote) {
    std::string html = "<form action='https://example.test/f' method=post>";
    for (int i = 0; i < 250; ++i) html += "<input name=f" + std::to_string(i) + " value=v>";
    web_->loadHTMLString(html + "</form>", "https://example.test/");
    advance(0.01);
    EXPECT_TRUE(web_->textFieldNamed("f0"));
    EXPECT_TRUE(web_->textFieldNamed("f199"));
    EXPECT_FALSE(web_->textFieldNamed("f200"));
    EXPECT_EQ(web_->subviews().size(), 200u);
    EXPECT_TRUE(app().isTextVisible("Only the first 200 of this page's 250 fields are shown."));
    web_->textFieldNamed("f0")->setText("typed");
    web_->submitFormFromFields(0);
    const auto body = web_->request()->httpBodyString();
    EXPECT_EQ(body.rfind("f0=typed&f1=v&", 0), 0u);
    EXPECT_NE(body.find("&f249=v"), std::string::npos);
    web_->stopLoading();
}

TEST_F(WebViewTest, TappingALinkAsksTheDelegateFirst) {
    web_->loadHTMLString(
        "<a href='fbconnect://success#token=abc'>Allow</a><a href='data:text/html,%3Ctitle%3ETwo%3C/title%3E'>Go</a>",
        "https://example.test/");
    advance(0.01);
    recorder_->asked.clear();
    recorder_->types.clear();
    tapNamed("Allow");
    ASSERT_EQ(recorder_->asked.size(), 1u);
    EXPECT_EQ(recorder_->asked[0], "fbconnect://success#token=abc");
    EXPECT_EQ(recorder_->types[0], WebViewNavigationType::LinkClicked);
    EXPECT_FALSE(web_->isLoading());  // refused: nothing loads
    // A web page cannot open an inline page: the tap does nothing at all.
    tapNamed("Go");
    advance(0.01);
    EXPECT_EQ(recorder_->asked.size(), 1u);
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.title"), "");
    EXPECT_EQ(recorder_->finished, 1);
    EXPECT_TRUE(recorder_->errors.empty());
    // The application's own page may.
    web_->loadHTMLString("<a href='data:text/html,%3Ctitle%3ETwo%3C/title%3E'>Go</a>");
    advance(0.01);
    tapNamed("Go");
    advance(0.01);
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.title"), "Two");
    EXPECT_EQ(recorder_->finished, 3);
}

TEST_F(WebViewTest, OnlyRegularFilesWithinTheBoundAreRead) {
    // A device has no end: it is refused, not read.
    web_->loadRequest(net::URLRequest(net::URL("file:///dev/zero")));
    advance(0.01);
    // A file beyond the bound is refused too (made sparse: nothing is written).
    const std::string folder = tempHome_.path();
    std::ofstream(folder + "/big.html").close();
    std::filesystem::resize_file(folder + "/big.html", net::MaximumResponseLength + 1);
    web_->loadRequest(net::URLRequest(net::URL("file://" + folder + "/big.html")));
    advance(0.01);
    EXPECT_EQ(recorder_->errors, (std::vector<long>{260, net::URLErrorCode::DataLengthExceedsMaximum}));
    EXPECT_EQ(recorder_->finished, 0);
    std::ofstream(folder + "/page.html") << "<title>Local</title>";
    web_->loadRequest(net::URLRequest(net::URL("file://" + folder + "/page.html")));
    advance(0.01);
    EXPECT_EQ(recorder_->finished, 1);
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.title"), "Local");
}

TEST_F(WebViewTest, AMissingFileFailsAndAnUnknownSchemeIsUnsupported) {
    web_->loadRequest(net::URLRequest(net::URL("file:///nonexistent/page.html")));
    advance(0.01);
    web_->loadRequest(net::URLRequest(net::URL("mailto:someone@example.test")));
    advance(0.01);
    EXPECT_EQ(recorder_->errors, (std::vector<long>{260, net::URLErrorCode::UnsupportedURL}));
    EXPECT_EQ(recorder_->finished, 0);
}

TEST_F(WebViewTest, AFormSubmitsItsFieldsWithTheGivenValues) {
    web_->loadHTMLString(
        "<form action='https://example.test/login' method='post'><input name='user' value=''>"
        "<input type='hidden' name='token' value='t1'><input type='submit' value='Log In'></form>",
        "https://example.test/");
    advance(0.01);
    ASSERT_EQ(web_->page().forms.size(), 1u);
    web_->submitForm(0, {{"user", "me@example.test"}});
    ASSERT_TRUE(web_->request());
    EXPECT_EQ(web_->request()->httpMethod(), "POST");
    EXPECT_EQ(web_->request()->httpBodyString(), "user=me%40example.test&token=t1");
    EXPECT_EQ(recorder_->types.back(), WebViewNavigationType::FormSubmitted);
    web_->stopLoading();
}

}  // namespace
