#include "sharing/core/SHRFunctions.h"

#include "platform/net/PercentEncoding.h"

std::string encodeParameter(const std::optional<std::string>& text) {
    if (!text) return {};
    // Texts taken from web pages may carry the entity form of the ampersand.
    std::string plain;
    plain.reserve(text->size());
    const std::string_view entity = "&amp;";
    for (std::size_t i = 0; i < text->size();) {
        if (std::string_view(*text).substr(i, entity.size()) == entity) {
            plain += '&';
            i += entity.size();
        } else {
            plain += (*text)[i++];
        }
    }
    return net::percentEncode(plain, net::EncodeSet::Unreserved);
}

std::string encodeURLString(const std::optional<std::string>& url) {
    if (!url) return {};
    return net::percentEncode(*url, net::EncodeSet::Unreserved);
}

std::string stringOrEmpty(const std::optional<std::string>& text) { return text ? *text : std::string(); }
