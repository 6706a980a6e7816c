#pragma once
// A browser's URL parser: a state machine over the bytes of the address
// (UTF-8), which builds the parts of the URL and then writes them out. Each
// part is percent-escaped once it is complete, so a record always holds its
// parts as they are written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// The parts of an address as the parser builds them, each escaped.
struct URLRecord {
    std::string scheme, username, password;
    std::optional<std::string> host;
    std::optional<int> port;
    bool opaquePath = false;  // "mailto:x", "javascript:x": one path, not segments
    std::string opaque;
    std::vector<std::string> path;
    std::optional<std::string> query, fragment;
};

// Whether the scheme is one of the web's (http, https, ftp, ws, wss, file).
bool isSpecialScheme(std::string_view scheme);

// Parses text, relative to base when base is given. Nullopt when the
// parser refuses text.
std::optional<URLRecord> parseURL(std::string_view text, const URLRecord* base);
// The address written out from its parts.
std::string serializeURL(const URLRecord& url);

}  // namespace net
