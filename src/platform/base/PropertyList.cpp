// Value's property-list members: the form a text is in, and the reader or
// writer of each form (PlistFormats.h).
#include <cstring>
#include <limits>

#include "platform/base/Exception.h"
#include "platform/base/PlistFormats.h"
#include "platform/base/Value.h"

namespace base {

std::optional<Value> Value::fromPlist(const Data& bytes, std::string* error, std::vector<std::string>* dropped) {
    std::string why;
    std::optional<Value> out;
    if (bytes.empty()) why = "empty property list";
    else if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) why = "property list too large";
    else if (bytes.size() >= 8 && std::memcmp(bytes.data(), "bplist00", 8) == 0)
        out = plist::readBinary(bytes, why, dropped);
    else out = plist::readXML(bytes, why, dropped);
    if (error) *error = out ? std::string() : why;
    return out;
}

std::optional<std::string> Value::toXMLPlist(std::string* error) const {
    std::string why;
    auto out = plist::writeXML(*this, why);
    if (!out && error) *error = why;
    return out;
}

std::optional<Data> Value::toBinaryPlist(std::string* error) const {
    std::string why;
    auto out = plist::writeBinary(*this, why);
    if (!out && error) *error = why;
    return out;
}

std::string Value::toXMLPlist() const {
    std::string why;
    if (auto out = toXMLPlist(&why)) return std::move(*out);
    raise("NSInvalidArgumentException", "cannot write property list: " + why);
}

Data Value::toBinaryPlist() const {
    std::string why;
    if (auto out = toBinaryPlist(&why)) return std::move(*out);
    raise("NSInvalidArgumentException", "cannot write property list: " + why);
}

}  // namespace base
