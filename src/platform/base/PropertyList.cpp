// Value's property-list members: the form a text is in, read and written.
#include <plist/plist.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <unordered_set>

#include "platform/base/Exception.h"
#include "platform/base/PlistCalendar.h"
#include "platform/base/PlistFormats.h"
#include "platform/base/Strings.h"
#include "platform/base/UTF8.h"
#include "platform/base/Value.h"

namespace base {

using namespace plist;

namespace {

struct PlistHolder {
    plist_t p = nullptr;
    ~PlistHolder() {
        if (p) plist_free(p);
    }
};

// An integer as XML writes it: decimal (or "0x" hexadecimal), signed, with
// blanks around it. Values beyond -2^63 .. 2^64 - 1 read as the nearest end.
std::optional<Value> parseXmlInteger(std::string_view text) {
    const bool negative = takeSignedText(text);
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else return std::nullopt;
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / base) overflow = true;
        else magnitude = magnitude * base + digit;
    }
    constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
    if (negative) {
        if (overflow || magnitude >= kMinMagnitude) return Value(std::numeric_limits<long long>::min());
        return Value(-static_cast<long long>(magnitude));
    }
    return Value(static_cast<unsigned long long>(overflow ? std::numeric_limits<std::uint64_t>::max() : magnitude));
}

// The integers and dates of an XML text, which the library cannot hold as
// they are (it keeps no sign for integers past 2^63 and holds dates in
// 32-bit seconds): each is replaced in the text by its number among them,
// which the library reads exactly, and read from this table afterwards.
struct XmlNumbers {
    std::vector<Value> integers;
    std::vector<double> dates;  // seconds since 2001
};

// Takes every integer and date out of text (comments and CDATA sections,
// where markup is text, are left alone). False when one cannot be read, or
// an element of either kind is written in a form this reading does not see
// (with attributes, or empty): the library would read it, and a number it
// read unseen would be taken for a stand-in.
bool takeOutNumbers(std::string& text, XmlNumbers& aside) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t lt = text.find('<', i);
        if (lt == std::string::npos) break;
        out.append(text, i, lt - i);
        i = lt;
        auto copyThrough = [&](std::string_view end) {
            const std::size_t e = text.find(end, i);
            const std::size_t stop = e == std::string::npos ? text.size() : e + end.size();
            out.append(text, i, stop - i);
            i = stop;
        };
        const std::string_view at = std::string_view(text).substr(i);
        if (at.substr(0, 4) == "<!--") {
            copyThrough("-->");
            continue;
        }
        if (at.substr(0, 9) == "<![CDATA[") {
            copyThrough("]]>");
            continue;
        }
        const bool integer = at.substr(0, 8) == "<integer", date = at.substr(0, 5) == "<date";
        if (!integer && !date) {
            out += '<';
            ++i;
            continue;
        }
        const std::string open = integer ? "<integer>" : "<date>", close = integer ? "</integer>" : "</date>";
        if (at.substr(0, open.size()) != open) {
            // "<integers>" is no element of either kind; "<integer/>" is.
            const char next = at.size() > open.size() - 1 ? at[open.size() - 1] : '\0';
            if (std::isalnum(static_cast<unsigned char>(next)) || next == '-' || next == '_' || next == '.') {
                out += '<';
                ++i;
                continue;
            }
            return false;
        }
        const std::size_t end = text.find(close, i + open.size());
        if (end == std::string::npos) return false;
        const std::string_view inner = std::string_view(text).substr(i + open.size(), end - i - open.size());
        std::string standIn;
        if (integer) {
            auto value = parseXmlInteger(inner);
            if (!value) return false;
            standIn = std::to_string(aside.integers.size());
            aside.integers.push_back(std::move(*value));
        } else {
            auto seconds = parseIsoDate(inner);
            if (!seconds) return false;
            standIn = isoDate(static_cast<double>(aside.dates.size()));
            aside.dates.push_back(*seconds);
        }
        out += open;
        out += standIn;
        out += close;
        i = end + close.size();
    }
    if (i < text.size()) out.append(text, i, std::string::npos);
    text = std::move(out);
    return true;
}

// A key that is not valid UTF-8 is left out of its dictionary and, when
// dropped is given, named there (at most 100), as the binary reader does.
bool fromNode(plist_t node, Value& out, int depth, const XmlNumbers& numbers, std::string& error,
              std::vector<std::string>* dropped) {
    if (depth > kMaxDepth) {
        error = "property list nested too deeply";
        return false;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t b = 0;
        plist_get_bool_val(node, &b);
        out = Value(b != 0);
        return true;
    }
    case PLIST_UINT:
    case PLIST_UID: {
        // A stand-in: the integer's number in the table.
        std::uint64_t u = 0;
        if (plist_get_node_type(node) == PLIST_UID) plist_get_uid_val(node, &u);
        else plist_get_uint_val(node, &u);
        if (u >= numbers.integers.size()) {
            error = "malformed XML property list";
            return false;
        }
        out = numbers.integers[static_cast<std::size_t>(u)];
        return true;
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        out = Value(d);
        return true;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        std::uint64_t len = 0;
        const char* s = plist_get_string_ptr(node, &len);
        out = Value(s ? std::string(s, len) : std::string());
        return true;
    }
    case PLIST_DATA: {
        std::uint64_t len = 0;
        const char* p = plist_get_data_ptr(node, &len);
        out = Value(p ? Data(p, p + len) : Data());
        return true;
    }
    case PLIST_DATE: {
        // A stand-in: the date's number in the table, in seconds.
        std::int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        if (sec < 0 || static_cast<std::size_t>(sec) >= numbers.dates.size() || usec != 0) {
            error = "malformed XML property list";
            return false;
        }
        out = Value(Date(kPlistEpoch + numbers.dates[static_cast<std::size_t>(sec)]));
        return true;
    }
    case PLIST_ARRAY: {
        Array a;
        std::uint32_t n = plist_array_get_size(node);
        a.reserve(n);
        // Walked with an iterator: indexed access is linear per item on
        // arrays read from binary files.
        plist_array_iter it = nullptr;
        plist_array_new_iter(node, &it);
        bool ok = true;
        for (std::uint32_t i = 0; it && i < n && ok; ++i) {
            plist_t item = nullptr;
            plist_array_next_item(node, it, &item);
            if (!item) break;
            Value v;
            ok = fromNode(item, v, depth + 1, numbers, error, dropped);
            if (ok) a.push_back(std::move(v));
        }
        std::free(it);
        if (!ok) return false;
        out = Value(std::move(a));
        return true;
    }
    case PLIST_DICT: {
        Dictionary d;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        if (!it) {
            out = Value(std::move(d));
            return true;
        }
        bool ok = true;
        for (;;) {
            char* key = nullptr;
            plist_t val = nullptr;
            plist_dict_next_item(node, it, &key, &val);
            if (!val) {
                std::free(key);
                break;
            }
            const std::string name = key ? key : "";
            if (!isValidUTF8(name)) {
                if (dropped && dropped->size() < 100)
                    dropped->push_back(validUTF8(name) + ": a dictionary key is not valid UTF-8");
                std::free(key);
                continue;
            }
            Value v;
            ok = fromNode(val, v, depth + 1, numbers, error, dropped);
            if (ok) d.set(name, std::move(v));
            std::free(key);
            if (!ok) break;
        }
        std::free(it);
        if (!ok) return false;
        out = Value(std::move(d));
        return true;
    }
    default: error = "property list holds an unsupported value"; return false;
    }
}

// Null has no property-list form: it is left out of containers, and a null
// root is written as an empty dictionary.
//
// Every value is checked before the library sees it, so that nothing is
// written that the reader cannot read back: text that is not valid UTF-8 is
// repaired (each bad byte becomes U+FFFD; the library would write such a
// string empty or cut short), and what cannot be repaired without losing
// data (a NUL inside a string or key, two keys that repair to the same text)
// fails the whole write. An empty data value is handed over with a valid
// pointer, and dates are clamped to the range the format's 32-bit seconds
// hold.
struct Writer {
    bool xml = false;
    std::string error;
    // Binary only: the library narrows every real to single precision to
    // see whether four bytes hold it, which is undefined for finite values
    // beyond that range. Such reals are handed over as stand-ins (distinct
    // doubles that single precision cannot hold) and put back into the
    // written bytes afterwards.
    std::vector<std::pair<double, double>> standIns;  // stand-in, real value

    // The library holds dates in 32-bit seconds, and writes integers past
    // 2^63 as negative ones in XML. Every date is handed over as a stand-in
    // (its number among the dates, in seconds) and put back into what is
    // written; so is every integer in XML (its number among the integers).
    std::vector<double> dates;          // seconds since 2001
    std::vector<std::string> integers;  // XML only: each as written

    // The bit pattern of every real of the value, so that no stand-in equals
    // one. Bits, not doubles: NaN compares unequal to everything (itself
    // included), so a container ordered or hashed by value cannot hold it.
    std::unordered_set<std::uint64_t> reals;

    static std::uint64_t bitsOf(double d) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        return bits;
    }

    void collectReals(const Value& v) {
        if (v.type() == Value::Type::Real) reals.insert(bitsOf(v.doubleValue()));
        if (const Array* a = v.asArray())
            for (const Value& item : *a) collectReals(item);
        if (const Dictionary* d = v.asDictionary())
            for (const auto& item : *d) collectReals(item.second);
    }

    // Each candidate is a distinct finite double; at most reals.size() of
    // them are taken, so the search ends within that many more steps.
    double standInFor(double v) {
        double s = 1.0;
        for (long k = static_cast<long>(standIns.size()) + 1;; ++k) {
            s = 1.0 + std::ldexp(static_cast<double>(k), -50);
            if (reals.insert(bitsOf(s)).second) break;
        }
        standIns.emplace_back(s, v);
        return s;
    }

    // XML only: the position of each negative zero among the reals in the
    // order they are written. The library writes -0.0 as 0.0; the sign is
    // put back into the text afterwards.
    std::size_t xmlReals = 0;
    std::vector<std::size_t> negativeZeros;

    bool textOk(const std::string& text, const char* what) {
        if (text.find('\0') != std::string::npos) {
            error = std::string("a ") + what + " holds a NUL character";
            return false;
        }
        if (xml) {
            // XML 1.0 has no form, not even a character reference, for
            // control characters but tab and line breaks, nor for U+FFFE and
            // U+FFFF: such text cannot be written so that a reader gets it
            // back, and the write fails rather than change it.
            for (unsigned char c : text)
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                    error = std::string("a ") + what + " holds a control character XML cannot carry";
                    return false;
                }
            // Each is a well-formed sequence of its own, which the repair of
            // bad bytes keeps as it is and never makes: the text as given
            // holds one exactly when the text written does.
            for (const char* nonCharacter : {"\xEF\xBF\xBE", "\xEF\xBF\xBF"})
                if (text.find(nonCharacter) != std::string::npos) {
                    error = std::string("a ") + what + " holds U+" + (nonCharacter[2] == '\xBE' ? "FFFE" : "FFFF") +
                            ", a character XML cannot carry";
                    return false;
                }
        }
        return true;
    }

    plist_t node(const Value& v) {
        switch (v.type()) {
        case Value::Type::Null: return nullptr;
        case Value::Type::Bool: return plist_new_bool(v.boolValue() ? 1 : 0);
        case Value::Type::Integer: {
            if (xml) {
                integers.push_back(v.stringValue());
                return plist_new_uint(integers.size() - 1);
            }
            if (auto wide = v.wideIntegerValue()) return wideIntegerNode(*wide);
            return plist_new_uint(static_cast<std::uint64_t>(v.integerValue()));
        }
        case Value::Type::Real: {
            double d = v.doubleValue();
            if (!xml && std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) d = standInFor(d);
            if (xml && d == 0 && std::signbit(d)) negativeZeros.push_back(xmlReals);
            if (xml) ++xmlReals;
            return plist_new_real(d);
        }
        case Value::Type::String: {
            if (!textOk(*v.asString(), "string")) return nullptr;
            return plist_new_string(validUTF8(*v.asString()).c_str());
        }
        case Value::Type::Data: {
            static const char empty = 0;
            const Data& d = *v.asData();
            return plist_new_data(d.empty() ? &empty : reinterpret_cast<const char*>(d.data()), d.size());
        }
        case Value::Type::Date: {
            dates.push_back(saneDate(v.asDate()->timeIntervalSinceReferenceDate()));
            return plist_new_date(static_cast<std::int32_t>(dates.size() - 1), 0);
        }
        case Value::Type::Array: {
            plist_t a = plist_new_array();
            for (const Value& item : *v.asArray()) {
                plist_t n = node(item);
                if (!error.empty()) {
                    plist_free(a);
                    return nullptr;
                }
                if (n) plist_array_append_item(a, n);
            }
            return a;
        }
        case Value::Type::Dictionary: {
            plist_t d = plist_new_dict();
            std::set<std::string> keys;
            for (const auto& [key, item] : *v.asDictionary()) {
                plist_t n = nullptr;
                std::string k = validUTF8(key);
                if (!textOk(key, "key")) {
                } else if (!keys.insert(k).second) {
                    error = "two keys differ only in bytes that are not UTF-8";
                } else {
                    n = node(item);
                }
                if (!error.empty()) {
                    if (n) plist_free(n);
                    plist_free(d);
                    return nullptr;
                }
                if (n) plist_dict_set_item(d, k.c_str(), n);
            }
            return d;
        }
        }
        return nullptr;
    }

    // An integer the library writes in 16 bytes, as the binary form holds
    // those past 2^63: its XML reader makes such nodes, and nothing else does.
    static plist_t wideIntegerNode(std::uint64_t value) {
        const std::string text = "<plist version=\"1.0\"><integer>" + std::to_string(value) + "</integer></plist>";
        plist_t node = nullptr;
        plist_from_xml(text.c_str(), static_cast<std::uint32_t>(text.size()), &node);
        return node;
    }

    plist_t root(const Value& v) {
        if (!xml) collectReals(v);
        plist_t n = node(v);
        if (!error.empty()) return nullptr;
        return n ? n : plist_new_dict();
    }
};

// How deeply the elements of an XML text nest, counted without parsing it
// (comments, CDATA sections and declarations are skipped). Used to refuse
// hostile nesting before the library's recursive reader sees it.
bool xmlNestingIsSafe(std::string_view t) {
    int depth = 0;
    std::size_t i = 0;
    while ((i = t.find('<', i)) != std::string_view::npos) {
        auto skipTo = [&](std::string_view end) {
            std::size_t e = t.find(end, i);
            i = e == std::string_view::npos ? t.size() : e + end.size();
        };
        if (t.substr(i, 4) == "<!--") skipTo("-->");
        else if (t.substr(i, 9) == "<![CDATA[") skipTo("]]>");
        else if (t.substr(i, 2) == "<?" || t.substr(i, 2) == "<!") skipTo(">");
        else if (t.substr(i, 2) == "</") {
            --depth;
            skipTo(">");
        } else {
            std::size_t e = t.find('>', i);
            if (e == std::string_view::npos) return true;  // unterminated: the reader rejects it
            if (t[e - 1] != '/' && ++depth > kMaxDepth) return false;
            i = e + 1;
        }
    }
    return true;
}

}  // namespace

std::optional<Value> Value::fromPlist(const Data& bytes, std::string* error, std::vector<std::string>* dropped) {
    auto fail = [&](std::string why) -> std::optional<Value> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("empty property list");
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return fail("property list too large");
    const char* p = reinterpret_cast<const char*>(bytes.data());
    auto n = static_cast<std::uint32_t>(bytes.size());
    PlistHolder root;
    XmlNumbers numbers;
    bool binary = bytes.size() >= 8 && std::memcmp(p, "bplist00", 8) == 0;
    if (binary) {
        std::string why;
        auto out = readBinary(bytes, why, dropped);
        if (!out) return fail(why);
        if (error) error->clear();
        return out;
    } else {
        // Text never holds a NUL; the reader would stop short at one.
        if (std::memchr(p, 0, n)) return fail("malformed XML property list");
        if (!xmlNestingIsSafe(std::string_view(p, n))) return fail("property list nested too deeply");
        std::string text(p, n);
        if (!takeOutNumbers(text, numbers)) return fail("malformed XML property list");
        plist_from_xml(text.c_str(), static_cast<std::uint32_t>(text.size()), &root.p);
    }
    if (!root.p) return fail(binary ? "malformed binary property list" : "malformed XML property list");
    Value out;
    std::string why;
    if (!fromNode(root.p, out, 0, numbers, why, dropped)) return fail(why);
    if (error) error->clear();
    return out;
}

namespace {

// Mends the library's XML text where it would not read back as written. A
// carriage return is written as a character reference: a reader turns a
// bare one (and a CR LF pair) into a line feed. The reals at the positions
// given are negative zeros written as "0.0": their sign is put back. Markup
// is never inside text (the library escapes "<" there), so the n-th "<real>"
// is the n-th real written. False when the text does not hold the reals
// counted.
// Puts each integer's and date's text in place of its stand-in (the n-th
// "<integer>" holds n, the n-th "<date>" the date n seconds after 2001).
bool restoreNumbers(std::string& text, const std::vector<std::string>& integers, const std::vector<double>& dates) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0, integersSeen = 0, datesSeen = 0;
    for (;;) {
        const std::size_t integer = text.find("<integer>", i), date = text.find("<date>", i);
        const std::size_t at = std::min(integer, date);
        if (at == std::string::npos) break;
        const bool isInteger = at == integer;
        const std::string open = isInteger ? "<integer>" : "<date>", close = isInteger ? "</integer>" : "</date>";
        const std::size_t begin = at + open.size(), end = text.find(close, begin);
        if (end == std::string::npos) return false;
        out.append(text, i, begin - i);
        const std::string_view inner = std::string_view(text).substr(begin, end - begin);
        if (isInteger) {
            if (inner != std::to_string(integersSeen) || integersSeen >= integers.size()) return false;
            out += integers[integersSeen++];
        } else {
            auto k = parseIsoDate(inner);
            if (!k || *k < 0 || *k >= static_cast<double>(dates.size())) return false;
            out += isoDate(dates[static_cast<std::size_t>(*k)]);
            ++datesSeen;
        }
        i = end;
    }
    out.append(text, i, std::string::npos);
    if (integersSeen != integers.size() || datesSeen != dates.size()) return false;
    text = std::move(out);
    return true;
}

bool restoreXmlText(std::string& text, std::size_t reals, const std::vector<std::size_t>& negativeZeros) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r') out += "&#13;";
        else out += c;
    }
    std::size_t at = 0;
    std::size_t index = 0;
    std::size_t next = 0;
    const std::string open = "<real>", close = "</real>";
    while ((at = out.find(open, at)) != std::string::npos) {
        const std::size_t begin = at + open.size();
        const std::size_t end = out.find(close, begin);
        if (end == std::string::npos) return false;
        if (next < negativeZeros.size() && negativeZeros[next] == index) {
            out.replace(begin, end - begin, "-0.0");
            ++next;
        }
        ++index;
        at = begin;
    }
    if (index != reals || next != negativeZeros.size()) return false;
    text = std::move(out);
    return true;
}

}  // namespace

std::optional<std::string> Value::toXMLPlist(std::string* error) const {
    Writer writer;
    writer.xml = true;
    PlistHolder root;
    root.p = writer.root(*this);
    if (!root.p) {
        if (error) *error = writer.error;
        return std::nullopt;
    }
    char* xml = nullptr;
    std::uint32_t len = 0;
    plist_to_xml(root.p, &xml, &len);
    std::string out = xml ? std::string(xml, len) : std::string();
    if (xml) plist_to_xml_free(xml);
    if (!out.empty() && (!restoreXmlText(out, writer.xmlReals, writer.negativeZeros) ||
                         !restoreNumbers(out, writer.integers, writer.dates)))
        out.clear();
    if (out.empty()) {
        if (error) *error = "the property list could not be written";
        return std::nullopt;
    }
    return out;
}

namespace {

// Puts the real values back in place of their stand-ins: each object the
// offset table names that is an 8-byte real holding a stand-in.
bool restoreStandIns(Data& out, const std::vector<std::pair<double, double>>& standIns,
                     const std::vector<double>& dates) {
    if (standIns.empty() && dates.empty()) return true;
    if (out.size() < 40) return false;
    auto be = [&](std::size_t at, unsigned width) {
        std::uint64_t v = 0;
        for (unsigned i = 0; i < width; ++i) v = (v << 8) | out[at + i];
        return v;
    };
    const std::size_t trailer = out.size() - 32;
    unsigned offsetSize = out[trailer + 6];
    std::uint64_t count = be(trailer + 8, 8), table = be(trailer + 24, 8);
    if (offsetSize < 1 || offsetSize > 8 || table > trailer || count > (trailer - table) / offsetSize) return false;
    std::size_t restored = 0, datesRestored = 0;
    auto put = [&](std::uint64_t at, double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int k = 0; k < 8; ++k) out[at + 1 + k] = static_cast<std::uint8_t>(bits >> (56 - 8 * k));
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t at = be(static_cast<std::size_t>(table + i * offsetSize), offsetSize);
        if (at + 9 > table || (out[at] != 0x23 && out[at] != 0x33)) continue;
        std::uint64_t bits = be(static_cast<std::size_t>(at + 1), 8);
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        if (out[at] == 0x33) {
            // A date: its number among the dates.
            if (!(d >= 0 && d < static_cast<double>(dates.size())) || d != std::floor(d)) return false;
            put(at, dates[static_cast<std::size_t>(d)]);
            ++datesRestored;
            continue;
        }
        for (const auto& [standIn, value] : standIns) {
            if (d != standIn) continue;
            std::memcpy(&bits, &value, sizeof bits);
            for (int k = 0; k < 8; ++k) out[at + 1 + k] = static_cast<std::uint8_t>(bits >> (56 - 8 * k));
            ++restored;
            break;
        }
    }
    return restored == standIns.size() && datesRestored == dates.size();
}

}  // namespace

std::optional<Data> Value::toBinaryPlist(std::string* error) const {
    Writer writer;
    PlistHolder root;
    root.p = writer.root(*this);
    if (!root.p) {
        if (error) *error = writer.error;
        return std::nullopt;
    }
    char* bin = nullptr;
    std::uint32_t len = 0;
    plist_to_bin(root.p, &bin, &len);
    Data out = bin ? Data(bin, bin + len) : Data();
    if (bin) plist_to_bin_free(bin);
    if (out.empty() || !restoreStandIns(out, writer.standIns, writer.dates)) {
        if (error) *error = "the property list could not be written";
        return std::nullopt;
    }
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
