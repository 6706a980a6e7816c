#pragma once
// HTML's form submission: from a form of a Document, the button that
// submits it and its entry list to what is sent (the method, the target URL
// and, for a POST, the body and its type).
// https://html.spec.whatwg.org/multipage/form-control-infrastructure.html#form-submission-algorithm
#include <string>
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

// The form's entries submitted as the form says.
FormSubmission submitForm(const Document::Form& form, const EntryList& entries);

// The application/x-www-form-urlencoded serializer, over UTF-8 (every line
// break a CR LF first, as converting to a list of name-value pairs makes it).
// https://url.spec.whatwg.org/#concept-urlencoded-serializer
std::string urlencoded(const EntryList& entries);

}  // namespace html
