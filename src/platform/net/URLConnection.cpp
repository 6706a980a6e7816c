#include "platform/net/URLConnection.h"

namespace net {

bool URLConnection::canHandleRequest(const URLRequest& request) {
    const URL& url = request.url();
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().empty();
}

std::shared_ptr<URLConnection> URLConnection::connectionWithRequest(const URLRequest& request,
                                                                    std::shared_ptr<URLConnectionDelegate> delegate) {
    return create(request, std::move(delegate), true);
}

std::shared_ptr<URLConnection> URLConnection::create(const URLRequest& request,
                                                     std::shared_ptr<URLConnectionDelegate> delegate,
                                                     bool startImmediately) {
    if (!canHandleRequest(request)) return nullptr;
    auto connection = std::make_shared<URLConnection>(request, std::move(delegate));
    if (startImmediately) connection->start();
    return connection;
}

URLConnection::URLConnection(const URLRequest& request, std::shared_ptr<URLConnectionDelegate> delegate)
    : request_(request), delegate_(delegate), keepAlive_(std::move(delegate)) {}

URLConnection::~URLConnection() = default;

void URLConnection::deliverResponse(const URLResponse& response) {
    if (cancelled_ || finished_) return;
    if (auto d = delegate_.lock()) d->didReceiveResponse(*this, response);
}

void URLConnection::deliverData(const base::Data& data) {
    if (cancelled_ || finished_) return;
    if (auto d = delegate_.lock()) d->didReceiveData(*this, data);
}

void URLConnection::deliverFinish() {
    if (cancelled_ || finished_) return;
    finished_ = true;
    auto d = delegate_.lock();
    keepAlive_.reset();
    if (d) d->didFinishLoading(*this);
}

void URLConnection::deliverFailure(const Error& error) {
    if (cancelled_ || finished_) return;
    finished_ = true;
    auto d = delegate_.lock();
    keepAlive_.reset();
    if (d) d->didFailWithError(*this, error);
}

}  // namespace net
