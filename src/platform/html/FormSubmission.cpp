#include "platform/html/FormSubmission.h"

#include "platform/base/Digest.h"
#include "platform/base/Strings.h"
#include "platform/net/MultipartFormData.h"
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

// Mutate action URL: the action with its query replaced by the query, its
// fragment kept.
std::string withQuery(const std::string& action, const std::string& query) {
    const std::size_t hash = action.find('#');
    const std::string fragment = hash == std::string::npos ? "" : action.substr(hash);
    std::string head = action.substr(0, hash);
    if (const std::size_t q = head.find('?'); q != std::string::npos) head.resize(q);
    return head + "?" + query + fragment;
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

std::string multipartFormData(const EntryList& entries, std::string_view boundary) {
    net::MultipartFormData body{std::string(boundary)};
    for (const auto& [name, value] : entries) {
        // A name's quotes and line breaks are escaped in its header.
        std::string escaped;
        for (const char c : normalizeLineBreaks(name)) {
            if (c == '"') escaped += "%22";
            else if (c == '\r') escaped += "%0D";
            else if (c == '\n') escaped += "%0A";
            else escaped += c;
        }
        body.addPart({"Content-Disposition: form-data; name=\"" + escaped + "\""}, normalizeLineBreaks(value));
    }
    const base::Data bytes = body.body();
    return std::string(bytes.begin(), bytes.end());
}

std::string textPlain(const EntryList& entries) {
    std::string out;
    for (const auto& [name, value] : entries)
        out += normalizeLineBreaks(name) + "=" + normalizeLineBreaks(value) + "\r\n";
    return out;
}

std::string multipartBoundary() {
    std::string boundary = "----FormBoundary";
    for (const char c : base::uuidString())
        if (base::isASCIIAlphanumeric(c)) boundary += c;
    return boundary;
}

std::optional<FormSubmission> submitForm(const Document::Form& form, std::optional<std::size_t> submitter,
                                         const EntryList& entries, std::string_view boundary) {
    // A control without a form owner submits nothing.
    if (form.formless) return std::nullopt;
    const Document::Input* button = submitter && *submitter < form.inputs.size() ? &form.inputs[*submitter] : nullptr;
    const auto* own = button ? button->submitter.get() : nullptr;
    const std::string& action = own && own->formAction ? *own->formAction : form.action;
    const std::string& method = own && !own->formMethod.empty() ? own->formMethod : form.method;
    const std::string& enctype = own && !own->formEnctype.empty() ? own->formEnctype : form.enctype;
    if (method == "dialog") return std::nullopt;  // it closes a dialog; nothing is sent
    FormSubmission out;
    if (method != "POST") {
        out.method = "GET";
        out.url = withQuery(action, urlencoded(entries));
        return out;
    }
    // Submit as entity body.
    out.method = "POST";
    out.url = action;
    if (enctype == "multipart/form-data") {
        out.contentType = net::MultipartFormData::contentTypeFor(boundary);
        out.body = multipartFormData(entries, boundary);
    } else if (enctype == "text/plain") {
        out.contentType = "text/plain";
        out.body = textPlain(entries);
    } else {
        out.contentType = "application/x-www-form-urlencoded";
        out.body = urlencoded(entries);
    }
    return out;
}

}  // namespace html
