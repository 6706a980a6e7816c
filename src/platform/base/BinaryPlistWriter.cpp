// The binary property-list writer. The format has no public standard; this
// writes the layout described at the top of BinaryPlistReader.cpp (as
// python's plistlib reads it): "bplist00", the objects, the offset table,
// the 32-byte trailer. Each value is an object of its own, but strings: one
// object holds each distinct text, shared by every reference to it
// (dictionary keys repeat). Integers take the fewest bytes that hold them,
// reals and dates eight, so nothing is narrowed.
#include <cmath>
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

class BinaryWriter {
public:
    std::optional<Data> write(const Value& root, std::string& error) {
        if (root.isNull()) return write(Value(Dictionary{}), error);
        flatten(root);
        if (!error_.empty()) {
            error = error_;
            return std::nullopt;
        }
        refSize_ = widthFor(objects_.size());
        out_.assign({'b', 'p', 'l', 'i', 's', 't', '0', '0'});
        std::vector<std::uint64_t> offsets;
        offsets.reserve(objects_.size());
        for (const Object& object : objects_) {
            offsets.push_back(out_.size());
            put(object);
        }
        const std::uint64_t table = out_.size();
        const unsigned offsetSize = widthFor(table);
        for (std::uint64_t offset : offsets) bigEndian(offset, offsetSize);
        // The trailer: six unused bytes, the sizes of an offset and of a
        // reference, the number of objects, the top object, and where the
        // offset table starts.
        out_.insert(out_.end(), 6, 0);
        out_.push_back(static_cast<std::uint8_t>(offsetSize));
        out_.push_back(static_cast<std::uint8_t>(refSize_));
        bigEndian(objects_.size(), 8);
        bigEndian(0, 8);
        bigEndian(table, 8);
        return std::move(out_);
    }

private:
    // One object of the table: a value, or a string (a key, or text shared
    // by several references), with the references of a container.
    struct Object {
        const Value* value = nullptr;
        std::string text;  // a string's text, repaired
        std::vector<std::uint64_t> refs;
    };

    // Takes text as it is written: without a NUL, each byte that is not
    // UTF-8 replaced by U+FFFD.
    bool textOk(const std::string& text, const char* what) {
        if (text.find('\0') == std::string::npos) return true;
        error_ = std::string("a ") + what + " holds a NUL character";
        return false;
    }

    std::uint64_t stringObject(std::string text) {
        auto [it, added] = strings_.try_emplace(std::move(text), objects_.size());
        if (added) objects_.push_back(Object{nullptr, it->first, {}});
        return it->second;
    }

    // The number of the object that holds v (null values are never asked
    // for); containers take their items' numbers.
    std::uint64_t flatten(const Value& v) {
        if (const std::string* s = v.asString()) {
            if (!textOk(*s, "string")) return 0;
            return stringObject(validUTF8(*s));
        }
        const std::uint64_t index = objects_.size();
        objects_.push_back(Object{&v, {}, {}});
        std::vector<std::uint64_t> refs;
        if (const Array* a = v.asArray()) {
            for (const Value& item : *a)
                if (!item.isNull() && error_.empty()) refs.push_back(flatten(item));
        } else if (const Dictionary* d = v.asDictionary()) {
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
                refs.push_back(stringObject(std::move(name)));
                values.push_back(flatten(item));
            }
            refs.insert(refs.end(), values.begin(), values.end());
        }
        objects_[index].refs = std::move(refs);
        return index;
    }

    void bigEndian(std::uint64_t v, unsigned width) {
        for (unsigned k = width; k-- > 0;) out_.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    }

    // A marker with a count: in its low four bits when below 15, else 0xF
    // and an integer object after it.
    void marker(std::uint8_t kind, std::uint64_t count) {
        if (count < 15) {
            out_.push_back(static_cast<std::uint8_t>(kind | count));
            return;
        }
        out_.push_back(static_cast<std::uint8_t>(kind | 0x0F));
        const unsigned width = widthFor(count);
        out_.push_back(static_cast<std::uint8_t>(0x10 | (width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3)));
        bigEndian(count, width);
    }

    void real(std::uint8_t kind, double d) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        out_.push_back(kind);
        bigEndian(bits, 8);
    }

    void put(const Object& object) {
        if (!object.value) {
            putString(object.text);
            return;
        }
        const Value& v = *object.value;
        switch (v.type()) {
        case Value::Type::Null:
        case Value::Type::String: break;  // never an object of its own
        case Value::Type::Bool: out_.push_back(v.boolValue() ? 0x09 : 0x08); break;
        case Value::Type::Integer:
            if (auto wide = v.wideIntegerValue()) {
                // Past 2^63: sixteen bytes, signed, so the upper eight are 0.
                out_.push_back(0x14);
                bigEndian(0, 8);
                bigEndian(*wide, 8);
            } else if (v.integerValue() < 0) {
                // Eight bytes are two's complement; shorter ones unsigned.
                out_.push_back(0x13);
                bigEndian(static_cast<std::uint64_t>(v.integerValue()), 8);
            } else {
                const auto n = static_cast<std::uint64_t>(v.integerValue());
                const unsigned width = widthFor(n);
                out_.push_back(static_cast<std::uint8_t>(0x10 | (width == 1   ? 0
                                                                 : width == 2 ? 1
                                                                 : width == 4 ? 2
                                                                              : 3)));
                bigEndian(n, width);
            }
            break;
        case Value::Type::Real: real(0x23, v.doubleValue()); break;
        case Value::Type::Date: real(0x33, saneDate(v.asDate()->timeIntervalSinceReferenceDate())); break;
        case Value::Type::Data: {
            const Data& d = *v.asData();
            marker(0x40, d.size());
            out_.insert(out_.end(), d.begin(), d.end());
            break;
        }
        case Value::Type::Array:
        case Value::Type::Dictionary: {
            const bool dictionary = v.type() == Value::Type::Dictionary;
            marker(dictionary ? 0xD0 : 0xA0, dictionary ? object.refs.size() / 2 : object.refs.size());
            for (std::uint64_t ref : object.refs) bigEndian(ref, refSize_);
            break;
        }
        }
    }

    // ASCII text in one byte a character, any other in UTF-16 big-endian
    // code units (the count is of units).
    void putString(const std::string& text) {
        bool ascii = true;
        for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) {
            marker(0x50, text.size());
            out_.insert(out_.end(), text.begin(), text.end());
            return;
        }
        std::vector<std::uint16_t> units;
        units.reserve(text.size());
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t n = utf8SequenceLength(text, i);  // the text is valid: n >= 1
            const auto b = [&](std::size_t k) {
                return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i + k]));
            };
            std::uint32_t cp = n == 1   ? b(0)
                               : n == 2 ? (b(0) & 0x1F) << 6 | (b(1) & 0x3F)
                               : n == 3
                                   ? (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F)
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
        marker(0x60, units.size());
        for (std::uint16_t u : units) bigEndian(u, 2);
    }

    std::vector<Object> objects_;
    std::unordered_map<std::string, std::uint64_t> strings_;
    unsigned refSize_ = 1;
    Data out_;
    std::string error_;
};

}  // namespace

std::optional<Data> writeBinary(const Value& value, std::string& error) { return BinaryWriter().write(value, error); }

}  // namespace base::plist
