#pragma once
// The property-list readers and writers behind Value::fromPlist,
// Value::toXMLPlist and Value::toBinaryPlist, each in a file of its own.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Value.h"

namespace base::plist {

// Nesting deeper than this is treated as malformed rather than risking the
// stack on hostile input.
constexpr int kMaxDepth = 512;

// A binary property list ("bplist00"); see BinaryPlistReader.cpp.
std::optional<Value> readBinary(const Data& bytes, std::string& error, std::vector<std::string>* dropped);

}  // namespace base::plist
