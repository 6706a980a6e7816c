#pragma once
// The host of an address, read as a browser's URL parser reads it: an IPv6
// address in brackets, an IPv4 address in any of its numeric forms, a domain
// name (international ones in their ASCII form), or for a scheme that is not
// special an opaque host.
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The host written in its usual form, or nullopt when input is no host.
// special: the address's scheme is one of the web's (http, https, ftp, ws,
// wss, file).
std::optional<std::string> parseHost(std::string_view input, bool special);

}  // namespace net
