#include "platform/ui/TextEditing.h"

#include <algorithm>

#include "platform/base/UTF8.h"

namespace ui {

std::size_t utf16Length(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        n += len == 4 ? 2 : 1;
        i += len;
    }
    return n;
}

std::size_t utf8OffsetOfUTF16(const std::string& text, std::size_t offset) {
    std::size_t units = 0, i = 0;
    while (i < text.size() && units < offset) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return std::min(i, text.size());
}

std::vector<std::string> pastedCodePoints(const std::string& text, bool oneLine) {
    std::vector<std::string> out;
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = base::utf8SequenceLength(text, i);
        if (n == 0) {
            ++i;  // not UTF-8: left out
            continue;
        }
        std::string cp = text.substr(i, n);
        i += n;
        if (cp == "\r") {
            if (i < text.size() && text[i] == '\n') continue;  // the line feed follows
            cp = "\n";
        }
        if (cp == "\n" || cp == "\t") {
            if (oneLine) cp = " ";
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        }
        units += n == 4 ? 2 : 1;
        if (units > MaxPastedLength) break;
        out.push_back(std::move(cp));
    }
    return out;
}

void pasteThrough(const std::vector<std::string>& pieces, std::size_t location, std::size_t length,
                  const std::function<bool(std::size_t, std::size_t, const std::string&)>& replace) {
    if (pieces.empty()) return;
    std::string whole;
    for (const auto& p : pieces) whole += p;
    if (replace(location, length, whole)) return;
    for (const auto& p : pieces) {
        if (!replace(location, length, p)) continue;
        location += utf16Length(p);
        length = 0;
    }
}

std::size_t lastCodePointLength(const std::string& text) {
    if (text.empty()) return 0;
    std::size_t i = text.size() - 1;
    while (i > 0 && base::isUTF8ContinuationByte(text[i])) --i;
    return text.size() - i;
}
}  // namespace ui
