#include "platform/html/DocumentReader.h"

#include <algorithm>
#include <limits>

#include "platform/base/UTF8.h"
#include "platform/html/TreeBuilder.h"

namespace html {

namespace {

// Preprocessing the input stream: https://html.spec.whatwg.org/multipage/parsing.html#preprocessing-the-input-stream
// The page's line breaks as HTML reads them before anything else: CR LF and
// a lone CR are each one LF.
void normalizeNewlines(std::string& s) {
    std::size_t w = s.find('\r');
    if (w == std::string::npos) return;
    for (std::size_t r = w; r < s.size(); ++r) {
        if (s[r] == '\r') {
            s[w++] = '\n';
            if (r + 1 < s.size() && s[r + 1] == '\n') ++r;
        } else {
            s[w++] = s[r];
        }
    }
    s.resize(w);
}

}  // namespace

DocumentReader::DocumentReader(const std::string& html, const std::string& baseURL)
    : builder_(std::make_unique<TreeBuilder>()) {
    // Only valid UTF-8 goes on to be drawn, posted or resolved: a byte that
    // starts no character reads as U+FFFD. The tokenizer reads the NULs.
    builder_->html = base::validUTF8(html);
    normalizeNewlines(builder_->html);
    builder_->documentURL = baseURL;
    builder_->baseURL = baseURL;
    builder_->page.baseURL = baseURL;
    builder_->tokenizer.emplace(builder_->html, *builder_);
}

DocumentReader::~DocumentReader() = default;

bool DocumentReader::read(std::size_t bytes) {
    return builder_->done || builder_->read(std::max<std::size_t>(bytes, 1));
}

Document DocumentReader::take() { return std::move(builder_->page); }

Document Document::parse(const std::string& html, const std::string& baseURL) {
    DocumentReader reader(html, baseURL);
    while (!reader.read(std::numeric_limits<std::size_t>::max())) {}
    return reader.take();
}

}  // namespace html
