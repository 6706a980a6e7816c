#include "platform/base/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <variant>

#include "platform/base/Strings.h"

namespace base {

// The alternatives in the order of Value::Type, then the integers beyond the
// signed 64-bit range (up to 2^64 - 1), which are of type Integer too.
struct Value::Storage {
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Data, Date, Array, Dictionary, std::uint64_t>
        v;
};

namespace {

const Value& nullValue() {
    static const Value v;
    return v;
}

template <class T>
std::shared_ptr<const Value::Storage> make(T&& x) {
    auto s = std::make_shared<Value::Storage>();
    s->v = std::forward<T>(x);
    return s;
}

double parseDouble(const std::string& s) {
    std::string_view t = trimLeft(s, kWhitespace);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    double d = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), d, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument) return 0;
    return negative ? -d : d;
}

std::int64_t parseInteger(const std::string& s) {
    std::string_view t = trimLeft(s, kWhitespace);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    std::uint64_t u = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), u);
    if (r.ec == std::errc::invalid_argument) return 0;
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (r.ec == std::errc::result_out_of_range || u > max + (negative ? 1 : 0))
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return negative ? static_cast<std::int64_t>(0 - u) : static_cast<std::int64_t>(u);
}

// Truncates toward zero, saturating instead of overflowing.
std::int64_t clampToInteger(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

std::string shortestDouble(double d) {
    char buf[32];
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    return buf;
}

}  // namespace

// ---- Dictionary ---------------------------------------------------------

Dictionary::Dictionary(std::initializer_list<std::pair<std::string, Value>> items) {
    for (const auto& [k, v] : items) set(k, v);
}

bool Dictionary::contains(const std::string& key) const { return find(key) != nullptr; }

const Value& Dictionary::get(const std::string& key) const {
    const Value* v = find(key);
    return v ? *v : nullValue();
}

const Value* Dictionary::find(const std::string& key) const {
    for (const auto& item : items_)
        if (item.first == key) return &item.second;
    return nullptr;
}

Value* Dictionary::find(const std::string& key) {
    for (auto& item : items_)
        if (item.first == key) return &item.second;
    return nullptr;
}

void Dictionary::set(const std::string& key, Value value) {
    if (Value* v = find(key)) *v = std::move(value);
    else items_.emplace_back(key, std::move(value));
}

bool Dictionary::remove(const std::string& key) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i.first == key; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(items_.size());
    for (const auto& item : items_) out.push_back(item.first);
    return out;
}

bool Dictionary::operator==(const Dictionary& other) const {
    if (size() != other.size()) return false;
    for (const auto& [k, v] : items_) {
        const Value* o = other.find(k);
        if (!o || *o != v) return false;
    }
    return true;
}

// ---- Value --------------------------------------------------------------

Value::Value() = default;
Value::Value(std::nullptr_t) {}
Value::Value(bool v) : s_(make(v)) {}
Value::Value(int v) : s_(make(std::int64_t{v})) {}
Value::Value(long v) : s_(make(std::int64_t{v})) {}
Value::Value(long long v) : s_(make(std::int64_t{v})) {}
Value::Value(unsigned v) : s_(make(std::int64_t{v})) {}
Value::Value(unsigned long v) : Value(static_cast<unsigned long long>(v)) {}
Value::Value(unsigned long long v)
    : s_(v > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max())
             ? make(std::uint64_t{v})
             : make(static_cast<std::int64_t>(v))) {}
Value::Value(double v) : s_(make(v)) {}
Value::Value(const char* v) : s_(v ? make(std::string(v)) : nullptr) {}
Value::Value(std::string v) : s_(make(std::move(v))) {}
Value::Value(Data v) : s_(make(std::move(v))) {}
Value::Value(Date v) : s_(make(v)) {}
Value::Value(Array v) : s_(make(std::move(v))) {}
Value::Value(Dictionary v) : s_(make(std::move(v))) {}

Value::Type Value::type() const {
    if (!s_) return Type::Null;
    if (std::holds_alternative<std::uint64_t>(s_->v)) return Type::Integer;
    return static_cast<Type>(s_->v.index());
}

bool Value::isNumber() const {
    Type t = type();
    return t == Type::Bool || t == Type::Integer || t == Type::Real;
}

bool Value::boolValue() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(s_->v);
    case Type::Integer: return wideIntegerValue() || std::get<std::int64_t>(s_->v) != 0;
    case Type::Real: return std::get<double>(s_->v) != 0;
    case Type::String: {
        // "YES", "true", "y" and any non-zero number read true.
        std::string_view t = trimLeft(std::get<std::string>(s_->v), kWhitespace);
        if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
        while (!t.empty() && t[0] == '0') t.remove_prefix(1);
        if (t.empty()) return false;
        char c = t[0];
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    default: return false;
    }
}

std::int64_t Value::integerValue() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(s_->v) ? 1 : 0;
    case Type::Integer:
        return wideIntegerValue() ? std::numeric_limits<std::int64_t>::max() : std::get<std::int64_t>(s_->v);
    case Type::Real: return clampToInteger(std::get<double>(s_->v));
    case Type::String: return parseInteger(std::get<std::string>(s_->v));
    default: return 0;
    }
}

double Value::doubleValue() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(s_->v) ? 1 : 0;
    case Type::Integer:
        if (auto wide = wideIntegerValue()) return static_cast<double>(*wide);
        return static_cast<double>(std::get<std::int64_t>(s_->v));
    case Type::Real: return std::get<double>(s_->v);
    case Type::String: return parseDouble(std::get<std::string>(s_->v));
    default: return 0;
    }
}

std::string Value::stringValue() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(s_->v) ? "1" : "0";
    case Type::Integer:
        if (auto wide = wideIntegerValue()) return std::to_string(*wide);
        return std::to_string(std::get<std::int64_t>(s_->v));
    case Type::Real: return shortestDouble(std::get<double>(s_->v));
    case Type::String: return std::get<std::string>(s_->v);
    default: return {};
    }
}

std::optional<std::uint64_t> Value::wideIntegerValue() const {
    if (const auto* wide = s_ ? std::get_if<std::uint64_t>(&s_->v) : nullptr) return *wide;
    return std::nullopt;
}

const std::string* Value::asString() const { return s_ ? std::get_if<std::string>(&s_->v) : nullptr; }
const Data* Value::asData() const { return s_ ? std::get_if<Data>(&s_->v) : nullptr; }
const Date* Value::asDate() const { return s_ ? std::get_if<Date>(&s_->v) : nullptr; }
const Array* Value::asArray() const { return s_ ? std::get_if<Array>(&s_->v) : nullptr; }
const Dictionary* Value::asDictionary() const { return s_ ? std::get_if<Dictionary>(&s_->v) : nullptr; }

// Mutable access detaches a shared container first (copy on write).
Array* Value::asArray() {
    if (type() != Type::Array) return nullptr;
    if (s_.use_count() > 1) s_ = std::make_shared<Storage>(*s_);
    return std::get_if<Array>(&const_cast<Storage*>(s_.get())->v);
}

Dictionary* Value::asDictionary() {
    if (type() != Type::Dictionary) return nullptr;
    if (s_.use_count() > 1) s_ = std::make_shared<Storage>(*s_);
    return std::get_if<Dictionary>(&const_cast<Storage*>(s_.get())->v);
}

const Value& Value::operator[](const std::string& key) const {
    const Dictionary* d = asDictionary();
    return d ? d->get(key) : nullValue();
}

bool Value::operator==(const Value& other) const {
    if (s_ == other.s_) return true;
    if (isNumber() && other.isNumber()) {
        // Numbers compare by value, as number objects do (1 == 1.0 == YES).
        if (type() == Type::Real || other.type() == Type::Real) return doubleValue() == other.doubleValue();
        // An integer beyond the signed range equals only itself.
        if (wideIntegerValue() || other.wideIntegerValue()) return wideIntegerValue() == other.wideIntegerValue();
        return integerValue() == other.integerValue();
    }
    if (type() != other.type()) return false;
    if (type() == Type::Null) return true;
    return s_->v == other.s_->v;
}

std::string Value::description() const {
    switch (type()) {
    case Type::Null: return "(null)";
    case Type::Bool:
    case Type::Integer:
    case Type::Real:
    case Type::String: return stringValue();
    case Type::Data: {
        const char* hex = kLowerHexDigits;
        std::string out = "<";
        const Data& d = *asData();
        for (std::size_t i = 0; i < d.size(); ++i) {
            if (i && i % 4 == 0) out.push_back(' ');
            out.push_back(hex[d[i] >> 4]);
            out.push_back(hex[d[i] & 15]);
        }
        return out + ">";
    }
    case Type::Date: return asDate()->description();
    case Type::Array: {
        std::string out = "(";
        bool first = true;
        for (const Value& v : *asArray()) {
            out += first ? "" : ", ";
            out += v.description();
            first = false;
        }
        return out + ")";
    }
    case Type::Dictionary: {
        std::string out = "{";
        for (const auto& [k, v] : *asDictionary()) out += k + " = " + v.description() + "; ";
        if (out.size() > 1) out.pop_back();
        return out + "}";
    }
    }
    return {};
}

}  // namespace base
