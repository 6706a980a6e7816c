// The web view's loading: requests over the URL loading layer, file: and
// data: pages read here, redirects (each asked of the delegate), a page read
// in slices, and the history.
#include <filesystem>
#include <fstream>
#include <variant>

#include "platform/base/RunLoop.h"
#include "platform/base/Strings.h"
#include "platform/net/PercentEncoding.h"
#include "platform/net/URLConnection.h"
#include "platform/ui/WebView.h"

namespace ui {

namespace {

// The scheme of a URL text, lower case, read as a browser reads it: leading
// blanks and control characters skipped, tabs and line breaks ignored.
std::string schemeOf(const std::string& url) {
    std::string scheme;
    std::size_t i = 0;
    while (i < url.size() && static_cast<unsigned char>(url[i]) <= 0x20) ++i;
    for (; i < url.size(); ++i) {
        const char c = url[i];
        if (c == '\t' || c == '\n' || c == '\r') continue;
        if (c == ':') return scheme;
        if (!base::isASCIIAlphanumeric(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += base::toLowerASCII(c);
    }
    return {};
}

bool isWebScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

// A local page: a regular file only (a device or a pipe may never end or
// never answer), of at most MaximumResponseLength bytes.
std::variant<std::string, net::Error> readPageFile(const std::string& path) {
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open() || !in)
        return net::Error("NSCocoaErrorDomain", 260, "The file \"" + path + "\" could not be opened.");
    std::string html(net::MaximumResponseLength + 1, '\0');
    in.read(html.data(), static_cast<std::streamsize>(html.size()));
    html.resize(static_cast<std::size_t>(in.gcount()));
    if (html.size() > net::MaximumResponseLength)
        return net::Error(net::URLErrorDomain, net::URLErrorCode::DataLengthExceedsMaximum,
                          "The file \"" + path + "\" is too large to show.");
    return html;
}

}  // namespace

bool WebView::pageMayOpen(const std::string& url) const {
    const std::string scheme = schemeOf(url);
    if (scheme == "javascript") return false;  // no scripts run here
    const bool onWebPage = request_ && isWebScheme(request_->url().scheme());
    return !(onWebPage && (scheme == "file" || scheme == "data"));
}

class WebViewLoader : public net::URLConnectionDelegate {
public:
    WebViewLoader(std::weak_ptr<View> view, unsigned long long generation)
        : view_(std::move(view)), generation_(generation) {}
    void didReceiveResponse(net::URLConnection&, const net::URLResponse& response) override {
        status_ = response.statusCode();
        location_ = response.valueForHeaderField("Location");
    }
    void didReceiveData(net::URLConnection&, const base::Data& data) override {
        body_.insert(body_.end(), data.begin(), data.end());
    }
    void didFinishLoading(net::URLConnection& c) override {
        auto v = target();
        if (!v) return;
        const bool redirect = status_ == 301 || status_ == 302 || status_ == 303 || status_ == 307 || status_ == 308;
        if (redirect && location_ && !location_->empty()) v->followRedirect(*location_, status_);
        else v->finishLoad(std::string(body_.begin(), body_.end()), c.originalRequest().url().absoluteString());
    }
    void didFailWithError(net::URLConnection&, const net::Error& error) override {
        if (auto v = target()) v->failLoad(error);
    }

private:
    std::shared_ptr<WebView> target() {
        auto v = std::static_pointer_cast<WebView>(view_.lock());
        if (!v || v->loadGeneration_ != generation_) return nullptr;
        return v;
    }
    std::weak_ptr<View> view_;
    unsigned long long generation_;
    base::Data body_;
    long status_ = 0;
    std::optional<std::string> location_;
};

void WebView::loadRequest(const net::URLRequest& request) { startLoad(request, WebViewNavigationType::Other, true); }

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    net::URLRequest request(net::URL(baseURL.empty() ? "about:blank" : baseURL));
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, request, WebViewNavigationType::Other)) return;
    stopLoading();
    request_ = request;
    loading_ = true;
    unsigned long long gen = ++loadGeneration_;
    if (auto d = delegate()) d->webViewDidStartLoad(*this);
    std::weak_ptr<View> weak = weak_from_this();
    std::string url = request.url().absoluteString();
    base::RunLoop::main().performAfterDelay(0, [weak, gen, html, url] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (self && self->loadGeneration_ == gen) self->finishLoad(html, url);
    });
}

bool WebView::startLoad(const net::URLRequest& original, WebViewNavigationType type, bool addToHistory) {
    auto keep = shared_from_this();
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, original, type)) return false;
    // Redirects come back here, so the delegate sees every address loaded.
    net::URLRequest request = original;
    request.setFollowsRedirects(false);
    if (!redirecting_) redirectCount_ = 0;
    stopLoading();
    request_ = request;
    loading_ = true;
    if (addToHistory) {
        if (historyIndex_ + 1 < static_cast<int>(history_.size()))
            history_.resize(static_cast<std::size_t>(historyIndex_) + 1);
        history_.push_back(request);
        historyIndex_ = static_cast<int>(history_.size()) - 1;
    }
    unsigned long long gen = ++loadGeneration_;
    if (auto d = delegate()) d->webViewDidStartLoad(*this);
    std::string scheme = request.url().scheme();
    std::string url = request.url().absoluteString();
    std::weak_ptr<View> weak = weak_from_this();
    auto later = [weak, gen](std::function<void(WebView&)> fn) {
        base::RunLoop::main().performAfterDelay(0, [weak, gen, fn = std::move(fn)] {
            auto self = std::static_pointer_cast<WebView>(weak.lock());
            if (self && self->loadGeneration_ == gen) fn(*self);
        });
    };
    if (scheme == "http" || scheme == "https") {
        connection_ = net::URLConnection::connectionWithRequest(request, std::make_shared<WebViewLoader>(weak, gen));
        if (!connection_)
            later(
                [](WebView& v) { v.failLoad(net::Error(net::URLErrorDomain, net::URLErrorCode::BadURL, "bad URL")); });
        return true;
    }
    if (scheme == "file") {
        std::string path = net::replacingPercentEscapes(request.url().path()).value_or(request.url().path());
        auto read = readPageFile(path);
        if (auto* error = std::get_if<net::Error>(&read)) {
            later([error = *error](WebView& v) { v.failLoad(error); });
            return true;
        }
        later([html = std::get<std::string>(std::move(read)), url](WebView& v) { v.finishLoad(html, url); });
        return true;
    }
    if (scheme == "data") {
        std::size_t comma = url.find(',');
        std::string payload = comma == std::string::npos ? "" : url.substr(comma + 1);
        std::string html = net::replacingPercentEscapes(payload).value_or(payload);
        later([html, url](WebView& v) { v.finishLoad(html, url); });
        return true;
    }
    if (scheme == "about") {
        later([url](WebView& v) { v.finishLoad("", url); });
        return true;
    }
    later([](WebView& v) {
        v.failLoad(net::Error(net::URLErrorDomain, net::URLErrorCode::UnsupportedURL, "unsupported URL"));
    });
    return true;
}

void WebView::followRedirect(const std::string& location, long status) {
    auto keep = shared_from_this();
    connection_.reset();
    if (++redirectCount_ > MaxRedirects) {
        failLoad(net::Error(net::URLErrorDomain, net::URLErrorCode::HTTPTooManyRedirects, "Too many HTTP redirects."));
        return;
    }
    const std::string base = request_ ? request_->url().absoluteString() : std::string();
    const std::string target = html::Document::resolve(location, base);
    // A server's redirect to a file, inline data, a script or a blank page
    // is not followed, whatever page it came from. Another address (a
    // sign-in's answer to the program, say) goes to the delegate as any
    // other load does.
    const std::string scheme = schemeOf(target);
    if (scheme == "file" || scheme == "data" || scheme == "javascript" || scheme == "about") {
        failLoad(net::notWebRedirectError(target));
        return;
    }
    net::URLRequest next{net::URL(target)};
    // 307 and 308 repeat the request as it was; the others fetch the new page.
    // A body (a form's fields, passwords included) goes to its own origin only.
    if ((status == 307 || status == 308) && request_ && !request_->httpBody().empty() &&
        net::leavesOrigin(request_->url(), target)) {
        base::Dictionary info;
        info.set("NSErrorFailingURLStringKey", target);
        failLoad(net::Error(net::URLErrorDomain, net::URLErrorCode::RedirectToOtherOriginRefused,
                            "The page sent what was typed into it on to another site. It was not sent there.",
                            std::move(info)));
        return;
    }
    if ((status == 307 || status == 308) && request_) {
        next.setHTTPMethod(request_->httpMethod());
        next.setHTTPBody(request_->httpBody());
        if (auto type = request_->valueForHTTPHeaderField("Content-Type")) next.setValue(*type, "Content-Type");
    }
    redirecting_ = true;
    const bool started = startLoad(next, WebViewNavigationType::Other, false);
    redirecting_ = false;
    if (!started) {
        // Refused by the delegate: the load ends here, as an interrupted one.
        loading_ = false;
        ++loadGeneration_;
        failLoad(net::Error("WebKitErrorDomain", 102, "Frame load interrupted"));
        return;
    }
    if (historyIndex_ >= 0 && historyIndex_ < static_cast<int>(history_.size()))
        history_[static_cast<std::size_t>(historyIndex_)] = next;
}

namespace {

// A page is read this many bytes at a time, a slice per turn of the run
// loop with a short pause between, so that the window is drawn and answers
// while a large page is read.
constexpr std::size_t kPageSliceBytes = 256 * 1024;
constexpr double kPageSlicePause = 0.001;

}  // namespace

void WebView::finishLoad(const std::string& html, const std::string& url) {
    connection_.reset();
    reader_ = std::make_unique<html::DocumentReader>(html, url);
    readPage(loadGeneration_);
}

void WebView::readPage(unsigned long long generation) {
    auto keep = shared_from_this();
    if (!reader_ || generation != loadGeneration_) return;
    if (!reader_->read(kPageSliceBytes)) {
        std::weak_ptr<View> weak = weak_from_this();
        base::RunLoop::main().performAfterDelay(kPageSlicePause, [weak, generation] {
            if (auto self = std::static_pointer_cast<WebView>(weak.lock())) self->readPage(generation);
        });
        return;
    }
    page_ = reader_->take();
    reader_.reset();
    loading_ = false;
    setBounds(Rect(Point(0, 0), bounds().size));
    layout_.setPage(page_, textWidth());
    rebuildFields();
    setNeedsDisplay();
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

void WebView::failLoad(const net::Error& error) {
    auto keep = shared_from_this();
    connection_.reset();
    loading_ = false;
    setNeedsDisplay();
    if (auto d = delegate()) d->didFailLoadWithError(*this, error);
}

void WebView::stopLoading() {
    if (connection_) connection_->cancel();
    connection_.reset();
    reader_.reset();
    if (loading_) ++loadGeneration_;
    loading_ = false;
}

void WebView::reload() {
    if (request_) startLoad(*request_, WebViewNavigationType::Reload, false);
}

void WebView::goBack() {
    if (!canGoBack()) return;
    --historyIndex_;
    startLoad(history_[static_cast<std::size_t>(historyIndex_)], WebViewNavigationType::BackForward, false);
}

void WebView::goForward() {
    if (!canGoForward()) return;
    ++historyIndex_;
    startLoad(history_[static_cast<std::size_t>(historyIndex_)], WebViewNavigationType::BackForward, false);
}

}  // namespace ui
