#include "platform/net/Mailto.h"

#include <cctype>

namespace net {

std::string mailtoURI(const std::vector<std::string>& addresses) {
    static const char* hex = "0123456789ABCDEF";
    static const std::string plain = "-._~!$'()*+;=@";
    std::string out = "mailto:";
    bool first = true;
    for (const auto& a : addresses) {
        if (a.empty()) continue;
        if (!first) out += ',';
        first = false;
        for (unsigned char c : a) {
            if (std::isalnum(c) || plain.find(static_cast<char>(c)) != std::string::npos) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    }
    return out;
}

}  // namespace net
