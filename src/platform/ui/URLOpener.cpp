#include "platform/ui/URLOpener.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/base/Strings.h"
#include "platform/net/URL.h"

namespace ui::url_handlers {

namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::map<std::string, Handler>& handlers() {
    static std::map<std::string, Handler> h;
    return h;
}
}  // namespace

std::string schemeOf(const std::string& url) { return net::URL::schemeOf(url); }

void registerHandler(const std::string& scheme, Handler handler) {
    std::lock_guard g(lock());
    if (handler) handlers()[base::toLowerASCII(scheme)] = std::move(handler);
    else handlers().erase(base::toLowerASCII(scheme));
}

void unregisterHandler(const std::string& scheme) {
    std::lock_guard g(lock());
    handlers().erase(base::toLowerASCII(scheme));
}

bool hasHandler(const std::string& scheme) {
    std::lock_guard g(lock());
    return handlers().count(base::toLowerASCII(scheme)) > 0;
}

std::optional<bool> handle(const std::string& url) {
    Handler handler;
    {
        std::lock_guard g(lock());
        auto it = handlers().find(schemeOf(url));
        if (it == handlers().end()) return std::nullopt;
        handler = it->second;
    }
    return handler(url);  // outside the lock: the handler may open more
}

}  // namespace ui::url_handlers
