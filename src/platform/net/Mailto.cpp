#include "platform/net/Mailto.h"

#include "platform/net/PercentEncoding.h"

namespace net {

// RFC 6068, 2 (https://www.rfc-editor.org/rfc/rfc6068#section-2): the
// addresses of "to", each percent-encoded, separated by commas.
std::string mailtoURI(const std::vector<std::string>& addresses) {
    std::string out = "mailto:";
    bool first = true;
    for (const auto& a : addresses) {
        if (a.empty()) continue;
        if (!first) out += ',';
        first = false;
        out += percentEncode(a, EncodeSet::MailtoAddress);
    }
    return out;
}

}  // namespace net
