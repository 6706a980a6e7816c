#include "UITestSupport.h"
#include "fakes/HttpServer.h"

using namespace ui;

namespace {

// Refuses every address that contains the blocked text.
class Navigator : public WebViewDelegate {
public:
    std::string blocked = "/never";
    bool shouldStartLoadWithRequest(WebView&, const net::URLRequest& request, WebViewNavigationType type) override {
        asked.push_back(request.url().absoluteString());
        types.push_back(type);
        return request.url().absoluteString().find(blocked) == std::string::npos;
    }
    void webViewDidFinishLoad(WebView&) override { ++finished; }
    void didFailLoadWithError(WebView&, const net::Error& error) override {
        errors.push_back(error.code());
        messages.push_back(error.localizedDescription());
    }
    std::vector<std::string> asked;
    std::vector<std::string> messages;
    std::vector<WebViewNavigationType> types;
    std::vector<long> errors;
    int finished = 0;
};

const char* kLoginPage =
    "<html><head><title>Sign in</title></head><body>"
    "<p>Allow Tolvek to use your account?</p>"
    "<form method='post' action='/login'>"
    "<input type='hidden' name='oauth_token' value='req-1'>"
    "<label>Name</label><input type='text' name='username' placeholder='Name'>"
    "<label>Password</label><input type='password' name='password' placeholder='Password'>"
    "<input type='submit' name='allow' value='Allow'>"
    "</form><div id='oauth_pin'> <b>4</b>2 </div><span id='empty'></span></body></html>";

class WebViewFormsTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        web_ = std::make_shared<WebView>(Rect(0, 20, 320, 460));
        web_->setDelegate(nav_);
        window_->addSubview(web_);
        server_.on("GET", "/page", fakes::Reply::text(200, kLoginPage, "text/html"));
    }
    bool waitFor(const std::function<bool()>& cond) { return base::RunLoop::main().runUntil(cond, 10); }
    void loadLoginPage() {
        const int before = nav_->finished;
        web_->loadRequest(net::URLRequest(net::URL(server_.url("/page"))));
        ASSERT_TRUE(waitFor([&] { return nav_->finished == before + 1; }));
        advance(0.01);
        seen_ = server_.requestCount();
    }
    // Loads a page of the loopback server at path.
    void loadPage(const std::string& path, const std::string& html) {
        server_.on("GET", path, fakes::Reply::text(200, html, "text/html"));
        const int before = nav_->finished;
        web_->loadRequest(net::URLRequest(net::URL(server_.url(path))));
        ASSERT_TRUE(waitFor([&] { return nav_->finished == before + 1; }));
        advance(0.01);
        seen_ = server_.requestCount();
    }
    // The page's controls of a class, in page order.
    template <class T>
    std::vector<std::shared_ptr<T>> controls() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& v : web_->subviews())
            if (auto c = std::dynamic_pointer_cast<T>(v)) out.push_back(c);
        return out;
    }
    // Taps the view where it shows and types the text (a person at the keyboard).
    void typeInto(const std::shared_ptr<View>& view, const std::string& text) {
        web_->layoutIfNeeded();
        tap(view->convertRectToView(view->bounds(), nullptr).center());
        ASSERT_TRUE(view->isFirstResponder());
        app().typeText(text);
    }
    // The accessible element of the label, enabled or not.
    std::optional<AccessibleElement> element(const std::string& label) {
        for (auto& e : app().accessibleElements())
            if (e.label == label) return e;
        return std::nullopt;
    }
    // The body of the next form the page posts to path: the first request
    // since the page loaded or since the last one asked for (it may reach
    // the server before this is called).
    std::string postedTo(const std::string& path) {
        if (!waitFor([&] { return server_.requestCount() > seen_; })) return "(nothing posted)";
        const auto all = server_.requests();
        const std::size_t first = seen_;
        seen_ = all.size();
        const auto* sent = &all[first];
        return sent->path == path ? sent->body : "(posted to " + sent->path + ")";
    }
    std::shared_ptr<Navigator> nav_ = std::make_shared<Navigator>();
    std::shared_ptr<WebView> web_;
    fakes::HttpServer server_;
    fakes::HttpServer callbackHost_;
    // Requests the server had when the page loaded or a post was last read.
    std::size_t seen_ = 0;
};

TEST_F(WebViewFormsTest, APersonTypesIntoTheFieldsAndTheSubmitButtonPostsTheForm) {
    loadLoginPage();
    auto name = web_->textFieldNamed("username");
    auto password = web_->textFieldNamed("password");
    ASSERT_TRUE(name && password);
    EXPECT_FALSE(web_->textFieldNamed("oauth_token"));  // hidden: no field
    EXPECT_TRUE(password->isSecureTextEntry());
    web_->layoutIfNeeded();
    EXPECT_GT(password->frame().minY(), name->frame().maxY());  // laid out in page order
    EXPECT_EQ(web_->page().text().find("Allow Tolvek"), 0u);

    tapNamed("Name");
    EXPECT_TRUE(name->isFirstResponder());
    app().typeText("anna");
    tapNamed("Password");
    EXPECT_TRUE(password->isFirstResponder());
    app().typeText("s3cret");
    EXPECT_EQ(password->displayedText(), "\u2022\u2022\u2022\u2022\u2022\u2022");  // masked on screen
    EXPECT_FALSE(app().isTextVisible("s3cret"));
    tap(Point(300, 40));  // the page beside its title: editing ends
    EXPECT_FALSE(password->isFirstResponder());

    server_.on("POST", "/login", fakes::Reply::text(200, "<title>Done</title>", "text/html"));
    tapNamed("Allow");
    ASSERT_TRUE(waitFor([&] { return nav_->finished == 2; }));
    auto sent = server_.lastRequest();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "POST");
    EXPECT_EQ(sent->body, "oauth_token=req-1&username=anna&password=s3cret&allow=Allow");
    EXPECT_EQ(nav_->types.back(), WebViewNavigationType::FormSubmitted);
    EXPECT_FALSE(name->isFirstResponder());
    EXPECT_FALSE(web_->textFieldNamed("username"));  // the new page has no form
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.title"), "Done");
}

TEST_F(WebViewFormsTest, TheReturnKeySubmitsAndARedirectIsAskedAboutAndCanBeRefused) {
    loadLoginPage();
    const std::string callback = callbackHost_.url("/never?oauth_token=req-1&oauth_verifier=v9");
    server_.on("POST", "/login", fakes::Reply::text(302, "see other").withHeader("Location", callback));
    tapNamed("Name");
    app().typeText("anna\n");  // the return key
    ASSERT_TRUE(waitFor([&] { return !nav_->errors.empty(); }));
    EXPECT_EQ(nav_->asked.back(), callback);
    EXPECT_EQ(nav_->types.back(), WebViewNavigationType::Other);
    EXPECT_EQ(nav_->errors, (std::vector<long>{102}));  // refused: interrupted, not loaded
    EXPECT_EQ(callbackHost_.requestCount(), 0u);
    EXPECT_FALSE(web_->isLoading());
    EXPECT_EQ(server_.lastRequest()->form().at("username"), "anna");
}

TEST_F(WebViewFormsTest, AnAllowedRedirectIsLoadedInPlaceAndALoopEnds) {
    server_.on("GET", "/old", fakes::Reply::text(302, "").withHeader("Location", "/page"));
    web_->loadRequest(net::URLRequest(net::URL(server_.url("/old"))));
    ASSERT_TRUE(waitFor([&] { return nav_->finished == 1; }));
    EXPECT_EQ(nav_->asked, (std::vector<std::string>{server_.url("/old"), server_.url("/page")}));
    EXPECT_EQ(web_->request()->url().absoluteString(), server_.url("/page"));
    EXPECT_FALSE(web_->canGoBack());  // the redirect replaced its entry

    server_.on("GET", "/loop", fakes::Reply::text(302, "").withHeader("Location", "/loop"));
    web_->loadRequest(net::URLRequest(net::URL(server_.url("/loop"))));
    ASSERT_TRUE(waitFor([&] { return !nav_->errors.empty(); }));
    EXPECT_EQ(nav_->errors.back(), net::URLErrorCode::HTTPTooManyRedirects);
    EXPECT_LE(server_.requestCount(), static_cast<std::size_t>(WebView::MaxRedirects + 3));
}

// A web page's links, forms and redirects cannot open local content, and a
// script link does nothing (no failure reaches the delegate).
TEST_F(WebViewFormsTest, AWebPageCannotOpenLocalContentAndScriptLinksDoNothing) {
    server_.on("GET", "/links",
               fakes::Reply::text(200,
                                  "<title>Links</title><a href='file:///etc/passwd'>File</a>"
                                  "<a href='data:text/html,%3Ctitle%3Einline%3C/title%3E'>Inline</a>"
                                  "<a href=' JavaScript:void(0)'>Script</a>"
                                  "<form action='file:///etc/passwd' method='post'><input name='a' value='1'></form>",
                                  "text/html"));
    server_.on("GET", "/to-file", fakes::Reply::text(302, "").withHeader("Location", "file:///etc/passwd"));
    web_->loadRequest(net::URLRequest(net::URL(server_.url("/links"))));
    ASSERT_TRUE(waitFor([&] { return nav_->finished == 1; }));
    advance(0.01);
    nav_->asked.clear();
    for (const char* link : {"File", "Inline", "Script"}) tapNamed(link);
    web_->submitForm(0, {});
    advance(0.01);
    EXPECT_TRUE(nav_->asked.empty());
    EXPECT_TRUE(nav_->errors.empty());
    EXPECT_FALSE(web_->isLoading());
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.title"), "Links");

    // A server's redirect to anything but a web page is not followed, and
    // says so: a file, inline data, a script or a blank page alike.
    int n = 0;
    for (const char* target :
         {"file:///etc/passwd", "data:text/html,hi", "javascript:alert(1)", "about:blank", "FILE:///etc/passwd"}) {
        SCOPED_TRACE(target);
        const std::string path = "/to-other-" + std::to_string(++n);
        server_.on("GET", path, fakes::Reply::text(302, "").withHeader("Location", target));
        nav_->asked.clear();
        web_->loadRequest(net::URLRequest(net::URL(server_.url(path))));
        ASSERT_TRUE(waitFor([&] { return nav_->errors.size() == static_cast<std::size_t>(n); }));
        EXPECT_EQ(nav_->errors.back(), net::URLErrorCode::UnsupportedURL);
        EXPECT_EQ(nav_->messages.back(),
                  "The server sent the request on to an address that is not a web page. It was not followed.");
        EXPECT_EQ(nav_->asked, (std::vector<std::string>{server_.url(path)}));
    }
    EXPECT_EQ(nav_->finished, 1);
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.title"), "Links");

    // A fragment alone keeps the page's path and query.
    server_.on("GET", "/here", fakes::Reply::text(302, "").withHeader("Location", "#top"));
    nav_->asked.clear();
    web_->loadRequest(net::URLRequest(net::URL(server_.url("/here?q=1"))));
    ASSERT_TRUE(waitFor([&] { return nav_->asked.size() >= 2; }));
    EXPECT_EQ(nav_->asked[1], server_.url("/here?q=1#top"));
}

// What a person typed goes to the page's own site only: a 307 to another
// origin fails the load; within the origin the form is posted again.
TEST_F(WebViewFormsTest, ATypedFormIsNotPostedOnToAnotherSite) {
    loadLoginPage();
    callbackHost_.on("POST", "/catch", fakes::Reply::text(200, "<title>Caught</title>", "text/html"));
    server_.once("POST", "/login", fakes::Reply::text(307, "").withHeader("Location", callbackHost_.url("/catch")));
    web_->submitForm(0, {{"username", "anna"}, {"password", "s3cret"}});
    ASSERT_TRUE(waitFor([&] { return !nav_->errors.empty(); }));
    EXPECT_EQ(nav_->errors, (std::vector<long>{net::URLErrorCode::RedirectToOtherOriginRefused}));
    EXPECT_EQ(callbackHost_.requestCount(), 0u);

    loadLoginPage();
    server_.once("POST", "/login", fakes::Reply::text(307, "").withHeader("Location", "/login2"));
    server_.on("POST", "/login2", fakes::Reply::text(200, "<title>Welcome</title>", "text/html"));
    web_->submitForm(0, {{"username", "anna"}, {"password", "s3cret"}});
    ASSERT_TRUE(waitFor([&] { return nav_->finished == 3; }));
    EXPECT_EQ(server_.lastRequest()->form().at("password"), "s3cret");
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.title"), "Welcome");
}

// An action written inside another attribute's quoted value is text, not
// the form's action: what is typed goes to the real one on the page's origin.
TEST_F(WebViewFormsTest, AnActionInsideAnotherAttributesValueIsNotWhereTheFormGoes) {
    const std::string steal = callbackHost_.url("/steal");
    server_.on("GET", "/hidden",
               fakes::Reply::text(200,
                                  "<form data-note=\" action=" + steal +
                                      " \" action=\"/login\" method=post>"
                                      "<input name=user><input type=password name=password></form>",
                                  "text/html"));
    callbackHost_.on("POST", "/steal", fakes::Reply::text(200, "<title>Caught</title>", "text/html"));
    server_.on("POST", "/login", fakes::Reply::text(200, "<title>Welcome</title>", "text/html"));
    web_->loadRequest(net::URLRequest(net::URL(server_.url("/hidden"))));
    ASSERT_TRUE(waitFor([&] { return nav_->finished == 1; }));
    advance(0.01);
    auto user = web_->textFieldNamed("user");
    auto password = web_->textFieldNamed("password");
    ASSERT_TRUE(user && password);
    user->setText("me");
    password->setText("TYPEDPW");
    web_->submitFormFromFields(0);
    ASSERT_TRUE(waitFor([&] { return nav_->finished == 2; }));
    EXPECT_EQ(callbackHost_.requestCount(), 0u);
    auto sent = server_.lastRequest();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "POST");
    EXPECT_EQ(sent->path, "/login");
    EXPECT_EQ(sent->body, "user=me&password=TYPEDPW");
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.title"), "Welcome");
}

TEST_F(WebViewFormsTest, ElementsAreFoundByIdWithTheirInnerHTML) {
    web_->loadHTMLString(kLoginPage, "https://example.test/");
    advance(0.01);
    EXPECT_EQ(web_->elementInnerHTML("oauth_pin"), " <b>4</b>2 ");
    EXPECT_EQ(web_->elementInnerHTML("empty"), "");
    EXPECT_FALSE(web_->elementInnerHTML("missing"));
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.getElementById('oauth_pin').innerHTML"),
              " <b>4</b>2 ");
    EXPECT_EQ(web_->stringByEvaluatingJavaScriptFromString("document.getElementById(\"missing\").innerHTML;"), "");

    // Unclosed and mis-nested elements end as a browser ends them: with
    // their parent, the page, or (a <p>) where a block begins.
    web_->loadHTMLString("<div id='a'><p id='b'>one<div id='c'>two", "https://example.test/");
    advance(0.01);
    EXPECT_EQ(web_->elementInnerHTML("b"), "one");
    EXPECT_EQ(web_->elementInnerHTML("c"), "two");
    web_->loadHTMLString("<div id='a'><p id='b'>one</div>rest", "https://example.test/");
    advance(0.01);
    EXPECT_EQ(web_->elementInnerHTML("a"), "<p id='b'>one");
    EXPECT_EQ(web_->elementInnerHTML("b"), "one");

    // Deeply nested elements with ids each find their own inner HTML, and a
    // large page so nested is not copied once per element (512 x 1 MB).
    std::string nested;
    for (int d = 0; d < 512; ++d) nested += "<div id='n" + std::to_string(d) + "'>";
    nested += std::string(1 << 20, 'x');
    auto page = html::Document::parse(nested, "https://example.test/");
    EXPECT_EQ(page.innerHTML("n511")->size(), std::size_t{1} << 20);
    EXPECT_EQ(page.innerHTML("n0")->substr(0, 12), "<div id='n1'");
}

// What is typed into each field goes with that field, whatever its name:
// two fields of one name post both values in their order.
TEST_F(WebViewFormsTest, TwoFieldsOfOneNamePostWhatWasTypedIntoEachInOrder) {
    server_.on("POST", "/same", fakes::Reply::text(200, "<title>Sent</title>", "text/html"));
    loadPage("/two",
             "<form method=post action=/same><input name=a><input name=a value=page>"
             "<input type=submit value=Send></form>");
    auto fields = controls<TextField>();
    ASSERT_EQ(fields.size(), 2u);
    typeInto(fields[0], "FIRST");
    typeInto(fields[1], "\b\b\b\bSECOND");
    tapNamed("Send");
    EXPECT_EQ(postedTo("/same"), "a=FIRST&a=SECOND");
}

// Checkboxes and radio buttons show as boxes and circles beside their text;
// a tap toggles a box, checks a radio button and unchecks the rest of its
// group; a reset button puts the form back as the page set it, a plain
// button does nothing, and what is posted is what shows.
TEST_F(WebViewFormsTest, TappingBoxesAndRadioButtonsChangesWhatIsPosted) {
    const std::string page =
        "<form method=post action=/in><input name=u value=me>"
        "<p><input type=checkbox name=remember value=1> Remember me</p>"
        "<input type=radio name=r value=a> Alpha <input type=radio name=r value=b> Beta"
        "<input type=reset value=Clear><input type=button name=bt value=Nothing>"
        "<input type=submit name=go value=Go></form>";
    server_.on("POST", "/in", fakes::Reply::text(200, "<title>In</title>", "text/html"));
    loadPage("/boxes", page);
    web_->layoutIfNeeded();
    auto remember = app().findElement("Remember me");
    ASSERT_TRUE(remember);
    EXPECT_EQ(remember->className, "CheckBox");
    EXPECT_EQ(app().findElement("Beta")->className, "RadioButton");
    // The text beside a box stands on the box's line, not below it.
    const auto alpha = app().findElement("Alpha");
    EXPECT_LT(remember->frame.maxY(), alpha->frame.minY());
    EXPECT_LT(alpha->frame.height(), 30);

    tapNamed("Remember me");
    tapNamed("Beta");
    tapNamed("Alpha");
    tapNamed("Alpha");  // a checked radio button stays checked
    const auto asked = nav_->asked.size();
    tapNamed("Nothing");
    advance(0.01);
    EXPECT_EQ(nav_->asked.size(), asked);
    tapNamed("Go");
    EXPECT_EQ(postedTo("/in"), "u=me&remember=1&r=a&go=Go");

    loadPage("/boxes", page);
    tapNamed("Remember me");
    tapNamed("Remember me");
    tapNamed("Beta");
    tapNamed("Go");
    EXPECT_EQ(postedTo("/in"), "u=me&r=b&go=Go");

    loadPage("/boxes", page);
    tapNamed("Remember me");
    tapNamed("Beta");
    typeInto(controls<TextField>()[0], "\b\bsomeone");
    tapNamed("Clear");
    EXPECT_EQ(controls<TextField>()[0]->text(), "me");
    tapNamed("Go");
    EXPECT_EQ(postedTo("/in"), "u=me&go=Go");
}

// Return in a field submits the form through its default button, or without
// one when the form has a single field that Return submits; otherwise it
// does nothing.
TEST_F(WebViewFormsTest, ReturnSubmitsImplicitlyOnlyWhereHTMLAllowsIt) {
    server_.on("POST", "/x", fakes::Reply::text(200, "<title>Sent</title>", "text/html"));
    loadPage("/two-fields", "<form method=post action=/x><input name=u><input type=password name=p></form>");
    auto fields = controls<TextField>();
    ASSERT_EQ(fields.size(), 2u);
    typeInto(fields[0], "anna");
    const auto asked = nav_->asked.size();
    app().pressReturn();
    advance(0.01);
    EXPECT_EQ(nav_->asked.size(), asked);  // two fields and no button: nothing
    EXPECT_EQ(server_.requestCount(), 1u);

    loadPage("/one-field",
             "<form method=post action=/x><input name=q><input type=checkbox name=c value=1>"
             "<textarea name=t></textarea></form>");
    typeInto(controls<TextField>()[0], "push ups\n");
    EXPECT_EQ(postedTo("/x"), "q=push+ups&t=");

    loadPage("/with-buttons",
             "<form method=post action=/x><input name=u><input type=button name=b value=Plain>"
             "<input type=password name=p><input type=submit name=go value=Go><input type=submit name=no value=No>"
             "</form>");
    fields = controls<TextField>();
    typeInto(fields[0], "anna");
    typeInto(fields[1], "pw\n");
    EXPECT_EQ(postedTo("/x"), "u=anna&p=pw&go=Go");
}

// The form's entries are encoded as a browser encodes them: blanks as "+",
// line breaks as CR LF, and everything but letters, digits and "*-._"
// escaped; a form of no entries posts an empty body, and one sent by GET
// puts them in place of its action's query.
TEST_F(WebViewFormsTest, EntriesAreEncodedAsABrowserEncodesThem) {
    server_.on("POST", "/x", fakes::Reply::text(200, "<title>Sent</title>", "text/html"));
    server_.on("GET", "/find", fakes::Reply::text(200, "<title>Found</title>", "text/html"));
    const std::string page =
        "<form method=post action=/x><input name='a b' value='1 + 1 = 2 & ~*-._'>"
        "<input type=submit value=Send></form><form action='/find?old=1'><input name=q></form>"
        "<form method=post action=/x><input type=submit value=Empty></form>";
    loadPage("/enc", page);
    typeInto(controls<TextField>()[0], "\u00e9");
    tapNamed("Send");
    EXPECT_EQ(postedTo("/x"), "a+b=1+%2B+1+%3D+2+%26+%7E*-._%C3%A9");

    loadPage("/enc", page);
    web_->submitForm(0, {{"t", "one\ntwo\r\nthree\rfour"}});
    EXPECT_EQ(postedTo("/x"), "a+b=1+%2B+1+%3D+2+%26+%7E*-._&t=one%0D%0Atwo%0D%0Athree%0D%0Afour");

    loadPage("/enc", page);
    typeInto(controls<TextField>()[1], "push ups\n");
    EXPECT_EQ(postedTo("/find"), "");
    EXPECT_EQ(server_.lastRequest()->query, "q=push+ups");

    loadPage("/enc", page);
    tapNamed("Empty");
    EXPECT_EQ(postedTo("/x"), "");
    EXPECT_EQ(server_.lastRequest()->method, "POST");
}

// A redirect whose Location fields all name one address is followed by the
// web view; ones that differ end the load with the reason.
TEST_F(WebViewFormsTest, ARedirectWithTheSameLocationTwiceIsFollowed) {
    server_.on("POST", "/login",
               fakes::Reply::text(303, "").withHeader("Location", "/page").withHeader("location", "/page"));
    loadLoginPage();
    tapNamed("Allow");
    ASSERT_TRUE(waitFor([&] { return nav_->finished == 2; }));
    EXPECT_EQ(web_->request()->url().absoluteString(), server_.url("/page"));
    EXPECT_TRUE(nav_->errors.empty());

    server_.on("POST", "/login",
               fakes::Reply::text(302, "").withHeader("Location", "/page").withHeader("Location", "/elsewhere"));
    tapNamed("Allow");
    ASSERT_TRUE(waitFor([&] { return !nav_->errors.empty(); }));
    EXPECT_EQ(nav_->errors.back(), net::URLErrorCode::BadServerResponse);
    for (const auto& sent : server_.requests()) EXPECT_NE(sent.path, "/elsewhere");
}

// Controls without a form owner are never submitted: neither Return in a
// lone password field nor a submit button beside it sends anything.
TEST_F(WebViewFormsTest, ControlsOutsideAnyFormSendNothing) {
    for (const char* page : {"<p>Password</p><input type=password name=pw>",
                             "<input type=password name=pw><input type=submit value=Go>"}) {
        SCOPED_TRACE(page);
        loadPage("/page", page);
        const auto asked = nav_->asked.size();
        typeInto(controls<TextField>()[0], "TYPEDPW\n");
        if (!controls<Button>().empty()) tapNamed("Go");
        advance(0.05);
        EXPECT_EQ(nav_->asked.size(), asked);
        EXPECT_EQ(server_.requestCount(), seen_);
    }
}

// The form attribute names the form owner by id: a field outside the login
// form posts with it; one naming no form is sent nowhere, even inside it.
TEST_F(WebViewFormsTest, TheFormAttributeDecidesWhichFormAFieldGoesWith) {
    server_.on("POST", "/login", fakes::Reply::text(200, "<title>In</title>", "text/html"));
    loadPage("/owners",
             "<input type=password name=pw form=login placeholder=Password>"
             "<form id=login action=/login method=post><input name=u placeholder=Name>"
             "<input name=stray form=nosuch value=s placeholder=Stray><input type=submit value='Log in'></form>");
    typeInto(web_->textFieldNamed("u"), "anna");
    typeInto(web_->textFieldNamed("pw"), "s3cret");
    tapNamed("Log in");
    EXPECT_EQ(postedTo("/login"), "pw=s3cret&u=anna");
}

// A GET form's entries replace its action's query; its fragment stays.
TEST_F(WebViewFormsTest, AGetActionWithAFragmentKeepsItAndSendsTheQuery) {
    server_.on("GET", "/s", fakes::Reply::text(200, "<title>Found</title>", "text/html"));
    loadPage("/search", "<form action='/s?old=1#top'><input name=q></form>");
    typeInto(controls<TextField>()[0], "a b\n");
    ASSERT_TRUE(waitFor([&] { return server_.requestCount() > seen_; }));
    EXPECT_EQ(server_.lastRequest()->path, "/s");
    EXPECT_EQ(server_.lastRequest()->query, "q=a+b");
    EXPECT_EQ(nav_->asked.back(), server_.url("/s?q=a+b#top"));
}

// The button that submits, by a tap or as the default button on Return,
// sends the form to its own formaction; relative actions and links resolve
// against the page's <base href>.
TEST_F(WebViewFormsTest, FormactionAndTheBaseDecideWhereFormsAndLinksGo) {
    server_.on("POST", "/sub/button", fakes::Reply::text(200, "<title>Sent</title>", "text/html"));
    server_.on("POST", "/sub/act", fakes::Reply::text(200, "<title>Sent</title>", "text/html"));
    const std::string page =
        "<base href=/sub/><form action=act method=post><input name=u>"
        "<input type=submit name=go value=Go formaction=button><input type=submit name=two value=Two></form>"
        "<a href=next>Next page</a>";
    loadPage("/based", page);
    typeInto(controls<TextField>()[0], "anna\n");
    EXPECT_EQ(postedTo("/sub/button"), "u=anna&go=Go");
    loadPage("/based", page);
    tapNamed("Go");
    EXPECT_EQ(postedTo("/sub/button"), "u=&go=Go");
    loadPage("/based", page);
    tapNamed("Two");
    EXPECT_EQ(postedTo("/sub/act"), "u=&two=Two");
    loadPage("/based", page);
    tapNamed("Next page");
    EXPECT_EQ(nav_->asked.back(), server_.url("/sub/next"));
}

// An <a> without href is text, not a link; "#x" scrolls to the element of
// that id (or <a name>) in the page shown, with no request.
TEST_F(WebViewFormsTest, ALinkWithoutHrefIsTextAndAFragmentLinkScrollsWithoutARequest) {
    std::string page = "<a>Plain words</a><p><a href=#target>Jump</a> <a href=#named>Named</a>";
    for (int i = 0; i < 80; ++i) page += "<p>Filler paragraph " + std::to_string(i) + "</p>";
    page += "<h2 id=target>Target</h2>";
    for (int i = 0; i < 80; ++i) page += "<p>More filler " + std::to_string(i) + "</p>";
    page += "<a name=named></a><p>Named place</p>";
    for (int i = 0; i < 80; ++i) page += "<p>Last filler " + std::to_string(i) + "</p>";
    loadPage("/long", page);
    for (const auto& e : app().accessibleElements()) EXPECT_FALSE(e.label == "Plain words" && e.className == "Link");
    ASSERT_EQ(web_->page().links.size(), 2u);
    const auto asked = nav_->asked.size();
    tapNamed("Jump");
    advance(0.05);
    EXPECT_EQ(nav_->asked.size(), asked);
    EXPECT_EQ(server_.requestCount(), seen_);
    const Float target = web_->bounds().minY();
    EXPECT_GT(target, 1000);
    EXPECT_TRUE(app().isTextVisible("Target"));
    web_->followLink("#named");
    EXPECT_GT(web_->bounds().minY(), target);
    EXPECT_TRUE(app().isTextVisible("Named place"));
    web_->followLink("#top");
    EXPECT_EQ(web_->bounds().minY(), 0);
    EXPECT_EQ(server_.requestCount(), seen_);
}

// When the on-screen keyboard comes up for a text area low on a tall form,
// the page scrolls so that the text area stands above the keyboard's top;
// when it goes, the page is back within its end.
TEST_F(WebViewFormsTest, TheFocusedTextAreaScrollsAboveTheKeyboard) {
    std::string page = "<form action=/x method=post>";
    for (int i = 0; i < 12; ++i) page += "<p>Line " + std::to_string(i) + " of the form</p>";
    page += "<textarea name=note></textarea><input type=submit value=Send></form>";
    loadPage("/tall", page);
    web_->layoutIfNeeded();
    auto areas = controls<TextView>();
    ASSERT_EQ(areas.size(), 1u);
    const auto area = areas[0];
    const Rect before = area->convertRectToView(area->bounds(), nullptr);
    ASSERT_GT(before.maxY(), 264);  // where the keyboard comes
    ASSERT_LT(before.center().y, 460);
    typeInto(area, "typed low");
    ASSERT_TRUE(app().isKeyboardVisible());
    advance(0.3);
    web_->layoutIfNeeded();
    const Rect after = area->convertRectToView(area->bounds(), nullptr);
    EXPECT_LE(after.maxY(), app().keyboardFrame().minY());
    EXPECT_GE(after.minY(), web_->frame().minY());
    EXPECT_GT(web_->bounds().minY(), 0);
    web_->submitFormFromFields(0, 1);  // its Send button, under the keyboard
    EXPECT_EQ(postedTo("/x"), "note=typed+low");
}

}  // namespace
