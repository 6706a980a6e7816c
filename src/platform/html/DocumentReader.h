#pragma once
// The page reader: HTML's tokenizer and tree builder reading a page into a
// Document, at once (Document::parse) or in slices.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/html/Document.h"

namespace html {

struct TreeBuilder;

// Reads a page in slices, so that reading a large one never holds its
// caller for long: each read() goes on for about the given number of bytes
// of the page. Document::parse reads it in one.
class DocumentReader {
public:
    DocumentReader(const std::string& html, const std::string& baseURL);
    ~DocumentReader();
    DocumentReader(const DocumentReader&) = delete;
    DocumentReader& operator=(const DocumentReader&) = delete;
    // Reads on; true once the whole page is read.
    bool read(std::size_t bytes);
    // The page read, once read() answered true.
    Document take();

private:
    std::unique_ptr<TreeBuilder> builder_;
};

}  // namespace html
