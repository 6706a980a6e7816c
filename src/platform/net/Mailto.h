#pragma once
// A mailto URI of the recipients, the form in which they are handed to the
// desktop's mail program.
#include <string>
#include <vector>

namespace net {

// The recipients as one mailto URI ("mailto:a@b,c@d", percent-encoded).
std::string mailtoURI(const std::vector<std::string>& addresses);

}  // namespace net
