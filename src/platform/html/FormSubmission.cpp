#include "platform/html/FormSubmission.h"

#include "platform/net/PercentEncoding.h"

namespace html {

namespace {

// Converting an entry list to a list of name-value pairs: every line break
// (CR LF, a lone CR, a lone LF) made CR LF.
// https://html.spec.whatwg.org/multipage/form-control-infrastructure.html#convert-to-a-list-of-name-value-pairs
std::string normalizeLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string urlencoded(const EntryList& entries) {
    std::string out;
    for (const auto& [name, value] : entries) {
        if (!out.empty()) out += '&';
        out += net::percentEncode(normalizeLineBreaks(name), net::EncodeSet::FormURLEncoded, true);
        out += '=';
        out += net::percentEncode(normalizeLineBreaks(value), net::EncodeSet::FormURLEncoded, true);
    }
    return out;
}

FormSubmission submitForm(const Document::Form& form, const EntryList& entries) {
    FormSubmission out;
    const std::string query = urlencoded(entries);
    if (form.method == "POST") {
        out.method = "POST";
        out.url = form.action;
        out.contentType = "application/x-www-form-urlencoded";
        out.body = query;
    } else {
        out.method = "GET";
        std::string action = form.action;
        std::size_t q = action.find('?');
        if (q != std::string::npos) action = action.substr(0, q);
        out.url = action + (query.empty() ? "" : "?" + query);
    }
    return out;
}

}  // namespace html
