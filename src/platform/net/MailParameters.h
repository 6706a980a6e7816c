#pragma once
// The Content-Type and Content-Disposition of a part of a mail message:
// a MIME type fit for the field, and a file name as a parameter (quoted,
// or in the RFC 2231 form where it is not plain).
#include <string>
#include <vector>

namespace net {

// A MIME type fit for a Content-Type line, as the type and its parameters.
std::vector<std::string> safeMimeType(const std::string& type);
// A file name fit for a quoted MIME parameter, for readers that know no
// other form.
std::string quotedName(const std::string& name);
// key="name" for a plain name, else its RFC 2231 form.
std::vector<std::string> nameParameters(const std::string& key, const std::string& name);

}  // namespace net
