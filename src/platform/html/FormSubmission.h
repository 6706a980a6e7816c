#pragma once
// HTML's form submission: from a form of a Document, the button that
// submits it and its entry list to what is sent: the method, the target URL
// and, for a POST, the body and its type. A form is submitted only as the
// page says: controls without a form owner never are, and a dialog form
// sends nothing.
// https://html.spec.whatwg.org/multipage/form-control-infrastructure.html#form-submission-algorithm
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/html/Document.h"

namespace html {

using EntryList = std::vector<std::pair<std::string, std::string>>;

struct FormSubmission {
    std::string method;  // "GET" or "POST"
    std::string url;
    std::string contentType;  // of a POST's body
    std::string body;
};

// What submitting the form by submitter (one of its inputs; none for a
// submission without a button) with the entries sends: the submitter's
// formaction, formmethod and formenctype in place of the form's. None when
// nothing is sent: the controls have no form owner, or the method is
// "dialog". A multipart body separates its parts by boundary.
std::optional<FormSubmission> submitForm(const Document::Form& form, std::optional<std::size_t> submitter,
                                         const EntryList& entries, std::string_view boundary);

// The application/x-www-form-urlencoded serializer, over UTF-8 (every line
// break a CR LF first, as converting to a list of name-value pairs makes it).
// https://url.spec.whatwg.org/#concept-urlencoded-serializer
std::string urlencoded(const EntryList& entries);
// The multipart/form-data encoding algorithm.
// https://html.spec.whatwg.org/multipage/form-control-infrastructure.html#multipart-form-data
std::string multipartFormData(const EntryList& entries, std::string_view boundary);
// The text/plain encoding algorithm.
// https://html.spec.whatwg.org/multipage/form-control-infrastructure.html#text/plain-encoding-algorithm
std::string textPlain(const EntryList& entries);
// A new boundary for a multipart body: random, so that no value holds it.
std::string multipartBoundary();

}  // namespace html
