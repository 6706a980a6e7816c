#pragma once
// HTML's common microsyntaxes the page reader uses: whitespace collapsed as
// the text of an element is read, and the rules for parsing non-negative
// integers.
#include <optional>
#include <string>
#include <string_view>

namespace html {

// The text with its runs of HTML's whitespace made one space, and none at
// either end.
std::string collapse(std::string_view s);

// HTML's rules for parsing non-negative integers (a <select>'s size): none
// when no digit comes first after blanks and an optional "+".
std::optional<long> nonNegativeInteger(std::string_view s);

}  // namespace html
