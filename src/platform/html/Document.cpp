#include "platform/html/Document.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "platform/base/Strings.h"
#include "platform/base/UTF8.h"
#include "platform/net/PercentEncoding.h"
#include "platform/net/URL.h"

namespace html {

std::string Document::text() const {
    std::string out;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i < paragraphFields.size() && paragraphFields[i].isField()) continue;
        if (!out.empty()) out += "\n";
        out += paragraphs[i];
    }
    return out;
}

std::string Document::resolve(const std::string& href, const std::string& base) {
    // As a browser reads a link: an address its URL parser refuses leads
    // nowhere, and reads as empty, which no load takes.
    return net::URL::resolve(href, base).value_or(std::string());
}

std::optional<std::string> Document::innerHTML(const std::string& id) const {
    auto it = elementsById.find(id);
    if (it == elementsById.end() || !source) return std::nullopt;
    return source->substr(it->second.first, it->second.second);
}

std::optional<std::size_t> Document::fragmentParagraph(const std::string& fragment) const {
    // The indicated part of the document: the first element with the id,
    // else the first <a> with the name (the fragment as written, then
    // percent-decoded).
    // https://html.spec.whatwg.org/multipage/browsing-the-web.html#find-a-potential-indicated-element
    for (const std::string& name : {fragment, net::replacingPercentEscapes(fragment).value_or(fragment)}) {
        if (const auto id = idParagraphs.find(name); id != idParagraphs.end()) return id->second;
        if (const auto a = anchorNameParagraphs.find(name); a != anchorNameParagraphs.end()) return a->second;
    }
    return std::nullopt;
}

}  // namespace html
