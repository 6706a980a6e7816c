// The binary property-list writer. The format has no public standard; this
// writes the layout described at the top of BinaryPlistReader.cpp (as
// python's plistlib reads it): "bplist00", the objects, the offset table,
// the 32-byte trailer. Each container is an object of its own; a scalar
// (string, number, date, data) is written once for each distinct encoding
// and shared by every reference to it, so that repeated keys and values
// cost one reference each. Integers take the fewest bytes that hold them,
// reals and dates eight, so nothing is narrowed.
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/PlistCalendar.h"
#include "platform/base/PlistFormats.h"
#include "platform/base/UTF8.h"

namespace base::plist {

namespace {

// The bytes a number needs, as the format counts them: 1, 2, 4 or 8.
unsigned widthFor(std::uint64_t n) {
    if (n <= 0xFF) return 1;
    if (n <= 0xFFFF) return 2;
    if (n <= 0xFFFFFFFF) return 4;
    return 8;
}

// The low four bits of an integer's marker: its width as a power of two.
std::uint8_t widthCode(unsigned width) { return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3; }

template <class Bytes>
void bigEndian(Bytes& out, std::uint64_t v, unsigned width) {
    for (unsigned k = width; k-- > 0;) out.push_back(static_cast<char>(static_cast<std::uint8_t>(v >> (8 * k))));
}

// A marker with a count: in its low four bits when below 15, else 0xF and
// an integer object after it.
template <class Bytes>
void marker(Bytes& out, std::uint8_t kind, std::uint64_t count) {
    if (count < 15) {
        out.push_back(static_cast<char>(kind | count));
        return;
    }
    out.push_back(static_cast<char>(kind | 0x0F));
    const unsigned width = widthFor(count);
    out.push_back(static_cast<char>(0x10 | widthCode(width)));
    bigEndian(out, count, width);
}

void real(std::string& out, std::uint8_t kind, double d) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    out.push_back(static_cast<char>(kind));
    bigEndian(out, bits, 8);
}

// Text (valid UTF-8): ASCII in one byte a character, any other in UTF-16
// big-endian code units (the count is of units).
void text(std::string& out, const std::string& s) {
    bool ascii = true;
    for (char c : s) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        marker(out, 0x50, s.size());
        out += s;
        return;
    }
    std::vector<std::uint16_t> units;
    units.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8SequenceLength(s, i);  // the text is valid: n >= 1
        const auto b = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + k])); };
        std::uint32_t cp = n == 1   ? b(0)
                           : n == 2 ? (b(0) & 0x1F) << 6 | (b(1) & 0x3F)
                           : n == 3 ? (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F)
                                    : (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(cp));
        }
        i += n;
    }
    marker(out, 0x60, units.size());
    for (std::uint16_t u : units) bigEndian(out, u, 2);
}

// The encoding of a scalar value (neither null nor a container).
std::string scalarBytes(const Value& v) {
    std::string out;
    switch (v.type()) {
    case Value::Type::Bool: out.push_back(v.boolValue() ? '\x09' : '\x08'); break;
    case Value::Type::Integer:
        if (auto wide = v.wideIntegerValue()) {
            // Past 2^63: sixteen bytes, signed, so the upper eight are 0.
            out.push_back('\x14');
            bigEndian(out, 0, 8);
            bigEndian(out, *wide, 8);
        } else if (v.integerValue() < 0) {
            // Eight bytes are two's complement; shorter ones unsigned.
            out.push_back('\x13');
            bigEndian(out, static_cast<std::uint64_t>(v.integerValue()), 8);
        } else {
            const auto n = static_cast<std::uint64_t>(v.integerValue());
            const unsigned width = widthFor(n);
            out.push_back(static_cast<char>(0x10 | widthCode(width)));
            bigEndian(out, n, width);
        }
        break;
    case Value::Type::Real: real(out, 0x23, v.doubleValue()); break;
    case Value::Type::Date: real(out, 0x33, saneDate(v.asDate()->timeIntervalSinceReferenceDate())); break;
    case Value::Type::Data: {
        const Data& d = *v.asData();
        marker(out, 0x40, d.size());
        out.append(d.begin(), d.end());
        break;
    }
    case Value::Type::String: text(out, validUTF8(*v.asString())); break;
    case Value::Type::Null:
    case Value::Type::Array:
    case Value::Type::Dictionary: break;
    }
    return out;
}

class BinaryWriter {
public:
    std::optional<Data> write(const Value& root, std::string& error) {
        if (root.isNull()) return write(Value(Dictionary{}), error);
        flatten(root);
        if (!error_.empty()) {
            error = error_;
            return std::nullopt;
        }
        const unsigned refSize = widthFor(objects_.size());
        Data out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
        std::vector<std::uint64_t> offsets;
        offsets.reserve(objects_.size());
        for (const Object& object : objects_) {
            offsets.push_back(out.size());
            if (object.bytes) {
                out.insert(out.end(), object.bytes->begin(), object.bytes->end());
                continue;
            }
            const bool dictionary = object.kind == 0xD0;
            marker(out, object.kind, dictionary ? object.refs.size() / 2 : object.refs.size());
            for (std::uint64_t ref : object.refs) bigEndian(out, ref, refSize);
        }
        const std::uint64_t table = out.size();
        const unsigned offsetSize = widthFor(table);
        for (std::uint64_t offset : offsets) bigEndian(out, offset, offsetSize);
        // The trailer: six unused bytes, the sizes of an offset and of a
        // reference, the number of objects, the top object, and where the
        // offset table starts.
        out.insert(out.end(), 6, 0);
        out.push_back(static_cast<std::uint8_t>(offsetSize));
        out.push_back(static_cast<std::uint8_t>(refSize));
        bigEndian(out, objects_.size(), 8);
        bigEndian(out, 0, 8);
        bigEndian(out, table, 8);
        return out;
    }

private:
    // One object of the table: a scalar's encoding (shared), or a container
    // with its marker kind and references.
    struct Object {
        const std::string* bytes = nullptr;
        std::uint8_t kind = 0;
        std::vector<std::uint64_t> refs;
    };

    // Text is written without a NUL, each byte that is not UTF-8 replaced
    // by U+FFFD; a NUL fails the write, as it would not read back.
    bool textOk(const std::string& text, const char* what) {
        if (text.find('\0') == std::string::npos) return true;
        error_ = std::string("a ") + what + " holds a NUL character";
        return false;
    }

    std::uint64_t scalar(std::string bytes) {
        auto [it, added] = scalars_.try_emplace(std::move(bytes), objects_.size());
        if (added) objects_.push_back(Object{&it->first, 0, {}});
        return it->second;
    }

    // The number of the object that holds v (null values are never asked
    // for); containers take their items' numbers.
    std::uint64_t flatten(const Value& v) {
        const Array* a = v.asArray();
        const Dictionary* d = v.asDictionary();
        if (!a && !d) {
            if (const std::string* s = v.asString(); s && !textOk(*s, "string")) return 0;
            return scalar(scalarBytes(v));
        }
        const std::uint64_t index = objects_.size();
        objects_.push_back(Object{nullptr, static_cast<std::uint8_t>(a ? 0xA0 : 0xD0), {}});
        std::vector<std::uint64_t> refs;
        if (a) {
            for (const Value& item : *a)
                if (!item.isNull() && error_.empty()) refs.push_back(flatten(item));
        } else {
            std::vector<std::uint64_t> values;
            std::unordered_set<std::string> keys;
            for (const auto& [key, item] : *d) {
                if (!error_.empty() || !textOk(key, "key")) break;
                std::string name = validUTF8(key);
                if (!keys.insert(name).second) {
                    error_ = "two keys differ only in bytes that are not UTF-8";
                    break;
                }
                if (item.isNull()) continue;
                std::string bytes;
                text(bytes, name);
                refs.push_back(scalar(std::move(bytes)));
                values.push_back(flatten(item));
            }
            refs.insert(refs.end(), values.begin(), values.end());
        }
        objects_[index].refs = std::move(refs);
        return index;
    }

    std::vector<Object> objects_;
    // Each distinct scalar encoding and its object's number (the map's
    // nodes stay put, so objects point at their keys).
    std::unordered_map<std::string, std::uint64_t> scalars_;
    std::string error_;
};

}  // namespace

std::optional<Data> writeBinary(const Value& value, std::string& error) { return BinaryWriter().write(value, error); }

}  // namespace base::plist
