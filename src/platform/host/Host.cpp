#include "platform/host/Host.h"

#include "platform/base/Strings.h"

namespace host {

bool isDesktopURL(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string scheme = base::toLowerASCII(std::string_view(url).substr(0, colon));
    if (scheme == "mailto") return colon + 1 < url.size();
    if (scheme != "http" && scheme != "https") return false;
    // A web address needs a host after the "//".
    return url.compare(colon, 3, "://") == 0 && url.size() > colon + 3;
}

}  // namespace host
