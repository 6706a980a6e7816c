// The XML property-list reader: XML 1.0 (https://www.w3.org/TR/xml/) as far
// as property lists use it, and the elements of the document type Apple
// publishes as "-//Apple//DTD PLIST 1.0//EN"
// (https://www.apple.com/DTDs/PropertyList-1.0.dtd). The document type
// declaration is skipped, not read: a reference to an entity it would
// declare is malformed. Value elements take no attributes (the document type
// gives them none); only the root "plist" element does. Integers span
// -2^63 .. 2^64 - 1 (beyond reads as the nearest end) and dates the range
// Value keeps, both read from their text here.
#include <charconv>
#include <cstdlib>
#include <limits>

#include "platform/base/Digest.h"
#include "platform/base/PlistCalendar.h"
#include "platform/base/PlistFormats.h"
#include "platform/base/Strings.h"
#include "platform/base/UTF8.h"

namespace base::plist {

namespace {

// S, white space (section 2.3, Common Syntactic Constructs,
// https://www.w3.org/TR/xml/#sec-common-syn).
constexpr bool isXMLSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An integer as XML writes it: decimal (or "0x" hexadecimal), signed, with
// blanks around it. Values beyond -2^63 .. 2^64 - 1 read as the nearest end.
std::optional<Value> parseInteger(std::string_view text) {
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
        const int digit = base == 16 ? hexDigitValue(c) : isASCIIDigit(c) ? c - '0' : -1;
        if (digit < 0) return std::nullopt;
        const auto d = static_cast<unsigned>(digit);
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / base) overflow = true;
        else magnitude = magnitude * base + d;
    }
    constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
    if (negative) {
        if (overflow || magnitude >= kMinMagnitude) return Value(std::numeric_limits<long long>::min());
        return Value(-static_cast<long long>(magnitude));
    }
    return Value(static_cast<unsigned long long>(overflow ? std::numeric_limits<std::uint64_t>::max() : magnitude));
}

// A real: decimal or exponent notation, signed, blanks around it; "nan",
// "inf" and "infinity" in any case, as writers spell them.
std::optional<double> parseReal(std::string_view text) {
    const bool negative = takeSignedText(text);
    double d = 0;
    if (equalsIgnoringASCIICase(text, "nan")) d = std::numeric_limits<double>::quiet_NaN();
    else if (equalsIgnoringASCIICase(text, "inf") || equalsIgnoringASCIICase(text, "infinity"))
        d = std::numeric_limits<double>::infinity();
    else {
        if (text.empty() || !(isASCIIDigit(text[0]) || text[0] == '.')) return std::nullopt;
        auto r = std::from_chars(text.data(), text.data() + text.size(), d, std::chars_format::general);
        // Out of range reads as the infinity or zero the text tends to.
        if (r.ptr != text.data() + text.size() || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
            return std::nullopt;
        if (r.ec == std::errc::result_out_of_range) d = std::strtod(std::string(text).c_str(), nullptr);
    }
    return negative ? -d : d;
}

class XMLReader {
public:
    XMLReader(std::string_view text, std::vector<std::string>* dropped) : t_(text), dropped_(dropped) {}

    std::optional<Value> read(std::string& error) {
        // A byte order mark may open the text (section 4.3.3, Character
        // Encoding in Entities, https://www.w3.org/TR/xml/#charencoding).
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;
        Value out;
        // document ::= prolog element Misc* (section 2.1, Well-Formed XML
        // Documents, https://www.w3.org/TR/xml/#sec-well-formed). The root
        // is "plist" holding one value, or the value itself.
        if (!misc(true) || !at("<")) return fail(error);
        if (startTag("plist", true)) {
            if (selfClosed_) return fail(error);
            if (!misc(false) || !value(out, 1) || !misc(false) || !endTag("plist")) return fail(error);
        } else if (!value(out, 0)) {
            return fail(error);
        }
        if (!misc(false) || i_ != t_.size()) return fail(error);
        return out;
    }

private:
    std::optional<Value> fail(std::string& error) const {
        error = why_.empty() ? "malformed XML property list" : why_;
        return std::nullopt;
    }

    bool at(std::string_view s) const { return t_.substr(i_, s.size()) == s; }

    // Moves past the next `end`; false when the text ends first.
    bool skipPast(std::string_view end) {
        const std::size_t e = t_.find(end, i_);
        if (e == std::string_view::npos) return false;
        i_ = e + end.size();
        return true;
    }

    // The document type declaration (section 2.8, Prolog and Document Type
    // Declaration, https://www.w3.org/TR/xml/#sec-prolog-dtd), skipped:
    // quoted literals and the internal subset may hold '>'.
    bool skipDoctype() {
        char quote = 0;
        int brackets = 0;
        for (i_ += 9; i_ < t_.size(); ++i_) {
            const char c = t_[i_];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ++i_;
                return true;
            }
        }
        return false;
    }

    // Misc: white space, comments (section 2.5, Comments,
    // https://www.w3.org/TR/xml/#sec-comments) and processing instructions
    // (section 2.6, Processing Instructions, https://www.w3.org/TR/xml/#sec-pi);
    // in the prolog the XML and document type declarations too.
    bool misc(bool prolog) {
        for (;;) {
            while (i_ < t_.size() && isXMLSpace(t_[i_])) ++i_;
            if (at("<!--")) {
                if (!skipPast("-->")) return false;
            } else if (at("<?")) {
                if (!skipPast("?>")) return false;
            } else if (prolog && at("<!DOCTYPE")) {
                if (!skipDoctype()) return false;
            } else {
                return true;
            }
        }
    }

    // A start tag `<name>` or empty-element tag `<name/>` (section 3.1,
    // Start-Tags, End-Tags, and Empty-Element Tags,
    // https://www.w3.org/TR/xml/#sec-starttags), attributes allowed only
    // when asked for. Moves past it and answers true when the next tag is
    // one of that name.
    bool startTag(std::string_view name, bool attributes = false) {
        if (!at("<") || t_.substr(i_ + 1, name.size()) != name) return false;
        std::size_t j = i_ + 1 + name.size();
        if (j < t_.size() && isXMLSpace(t_[j]) && attributes) {
            // Attributes are skipped: Name Eq AttValue, the value quoted.
            char quote = 0;
            for (; j < t_.size(); ++j) {
                const char c = t_[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>' || c == '<') {
                    break;
                }
            }
            if (j < t_.size() && t_[j] == '>' && t_[j - 1] == '/') --j;
        }
        if (t_.substr(j, 2) == "/>") {
            selfClosed_ = true;
            i_ = j + 2;
            return true;
        }
        if (t_.substr(j, 1) == ">") {
            selfClosed_ = false;
            i_ = j + 1;
            return true;
        }
        return false;
    }

    // ETag ::= '</' Name S? '>'
    bool endTag(std::string_view name) {
        if (!at("</") || t_.substr(i_ + 2, name.size()) != name) return false;
        std::size_t j = i_ + 2 + name.size();
        while (j < t_.size() && isXMLSpace(t_[j])) ++j;
        if (j >= t_.size() || t_[j] != '>') return false;
        i_ = j + 1;
        return true;
    }

    // A reference (section 4.1, Character and Entity References,
    // https://www.w3.org/TR/xml/#sec-references): one of the five predefined
    // entities (section 4.6, Predefined Entities,
    // https://www.w3.org/TR/xml/#sec-predefined-ent) or a character reference.
    bool reference(std::string& out) {
        const std::size_t semi = t_.find(';', i_);
        if (semi == std::string_view::npos || semi - i_ > 12) return false;
        const std::string_view name = t_.substr(i_ + 1, semi - i_ - 1);
        i_ = semi + 1;
        if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "amp") out += '&';
        else if (name == "apos") out += '\'';
        else if (name == "quot") out += '"';
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t cp = 0;
            auto r = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
            // Char (section 2.2, Characters,
            // https://www.w3.org/TR/xml/#charsets): no NUL, no surrogate.
            if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || cp == 0 ||
                cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            appendUTF8(out, cp);
        } else {
            return false;
        }
        return true;
    }

    // The character data of an element up to its end tag (section 2.4,
    // Character Data and Markup, https://www.w3.org/TR/xml/#syntax, and
    // section 2.7, CDATA Sections, https://www.w3.org/TR/xml/#sec-cdata-sect),
    // comments and processing instructions left out, each line break as a
    // line feed (section 2.11, End-of-Line Handling,
    // https://www.w3.org/TR/xml/#sec-line-ends). A child element is
    // malformed.
    bool text(std::string_view name, std::string& out) {
        if (selfClosed_) return true;
        for (;;) {
            const std::size_t next = t_.find_first_of("<&\r", i_);
            if (next == std::string_view::npos) return false;
            out.append(t_, i_, next - i_);
            i_ = next;
            if (t_[i_] == '\r') {
                out += '\n';
                i_ += at("\r\n") ? 2 : 1;
            } else if (t_[i_] == '&') {
                if (!reference(out)) return false;
            } else if (at("<![CDATA[")) {
                i_ += 9;
                const std::size_t end = t_.find("]]>", i_);
                if (end == std::string_view::npos) return false;
                for (std::size_t k = i_; k < end; ++k) {
                    if (t_[k] != '\r') out += t_[k];
                    else if (k + 1 == end || t_[k + 1] != '\n') out += '\n';
                }
                i_ = end + 3;
            } else if (at("<!--")) {
                if (!skipPast("-->")) return false;
            } else if (at("<?")) {
                if (!skipPast("?>")) return false;
            } else {
                return endTag(name);
            }
        }
    }

    bool drop(const std::string& what) {
        if (dropped_ && dropped_->size() < 100) dropped_->push_back(what);
        return true;
    }

    // One value element, its children read in turn.
    bool value(Value& out, int depth) {
        if (depth > kMaxDepth) {
            why_ = "property list nested too deeply";
            return false;
        }
        std::string content;
        if (startTag("dict")) return dictionary(out, depth);
        if (startTag("array")) return array(out, depth);
        for (const bool yes : {true, false}) {
            const char* name = yes ? "true" : "false";
            if (!startTag(name)) continue;
            if (!text(name, content) || !content.empty()) return false;
            out = Value(yes);
            return true;
        }
        if (startTag("string")) {
            if (!text("string", content)) return false;
            out = Value(std::move(content));
            return true;
        }
        if (startTag("integer")) {
            if (!text("integer", content)) return false;
            auto v = parseInteger(content);
            if (!v) return false;
            out = std::move(*v);
            return true;
        }
        if (startTag("real")) {
            if (!text("real", content)) return false;
            auto d = parseReal(content);
            if (!d) return false;
            out = Value(*d);
            return true;
        }
        if (startTag("date")) {
            if (!text("date", content)) return false;
            auto seconds = parseIsoDate(content);
            if (!seconds) return false;
            out = Value(Date(kPlistEpoch + saneDate(*seconds)));
            return true;
        }
        if (startTag("data")) {
            if (!text("data", content)) return false;
            auto bytes = base64Decode(content);
            if (!bytes) return false;
            out = Value(std::move(*bytes));
            return true;
        }
        return false;
    }

    bool array(Value& out, int depth) {
        Array a;
        if (!selfClosed_) {
            for (;;) {
                if (!misc(false)) return false;
                if (endTag("array")) break;
                Value item;
                if (!value(item, depth + 1)) return false;
                a.push_back(std::move(item));
            }
        }
        out = Value(std::move(a));
        return true;
    }

    // key, then its value, in turn. A key that is not valid UTF-8 is left
    // out with its value: written back it would be repaired, and could meet
    // another key repaired the same.
    bool dictionary(Value& out, int depth) {
        Dictionary d;
        if (!selfClosed_) {
            for (;;) {
                if (!misc(false)) return false;
                if (endTag("dict")) break;
                std::string key;
                if (!startTag("key") || !text("key", key) || !misc(false)) return false;
                Value item;
                if (!value(item, depth + 1)) return false;
                if (!isValidUTF8(key)) drop(validUTF8(key) + ": a dictionary key is not valid UTF-8");
                else d.set(key, std::move(item));
            }
        }
        out = Value(std::move(d));
        return true;
    }

    std::string_view t_;
    std::size_t i_ = 0;
    bool selfClosed_ = false;  // of the tag startTag() last moved past
    std::vector<std::string>* dropped_;
    std::string why_;
};

}  // namespace

std::optional<Value> readXML(const Data& bytes, std::string& error, std::vector<std::string>* dropped) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Text never holds a NUL (section 2.2, Characters,
    // https://www.w3.org/TR/xml/#charsets).
    if (text.find('\0') != std::string_view::npos) {
        error = "malformed XML property list";
        return std::nullopt;
    }
    return XMLReader(text, dropped).read(error);
}

}  // namespace base::plist
