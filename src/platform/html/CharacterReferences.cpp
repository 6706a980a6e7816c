#include "platform/html/CharacterReferences.h"

#include <algorithm>

namespace html {

const NamedReference* longestNamedReference(std::string_view text) {
    // Every name in [lo, hi) starts with the characters matched so far; a
    // name that is exactly those sorts first among them.
    const NamedReference* lo = kNamedReferences;
    const NamedReference* hi = kNamedReferences + kNamedReferenceCount;
    const NamedReference* best = nullptr;
    const std::size_t most = std::min(text.size(), kLongestReferenceName);
    for (std::size_t k = 0; k < most; ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        // The k-th character of a name, or -1 when it is no longer.
        const auto at = [k](const NamedReference& r) {
            return r.name.size() > k ? static_cast<int>(static_cast<unsigned char>(r.name[k])) : -1;
        };
        lo = std::partition_point(lo, hi, [&](const NamedReference& r) { return at(r) < c; });
        hi = std::partition_point(lo, hi, [&](const NamedReference& r) { return at(r) == c; });
        if (lo == hi) break;
        if (lo->name.size() == k + 1) best = lo;
    }
    return best;
}

}  // namespace html
