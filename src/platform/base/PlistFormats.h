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

// Each reader answers the value, or nullopt and why; a value it cannot read
// is left out of its container and, when dropped is given, described there
// (at most 100). Each writer answers the text, or nullopt and why when the
// value cannot be written so that it reads back.

// A binary property list ("bplist00"); see BinaryPlistReader.cpp.
std::optional<Value> readBinary(const Data& bytes, std::string& error, std::vector<std::string>* dropped);
std::optional<Data> writeBinary(const Value& value, std::string& error);

// An XML property list; see XMLPlistReader.cpp.
std::optional<Value> readXML(const Data& bytes, std::string& error, std::vector<std::string>* dropped);
std::optional<std::string> writeXML(const Value& value, std::string& error);

}  // namespace base::plist
