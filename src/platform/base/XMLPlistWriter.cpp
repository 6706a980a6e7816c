// The XML property-list writer: the document type Apple publishes as
// "-//Apple//DTD PLIST 1.0//EN"
// (https://www.apple.com/DTDs/PropertyList-1.0.dtd), in XML 1.0 text
// (https://www.w3.org/TR/xml/). One element a value, nested with tabs.
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "platform/base/Digest.h"
#include "platform/base/PlistCalendar.h"
#include "platform/base/PlistFormats.h"
#include "platform/base/UTF8.h"

namespace base::plist {

namespace {

class XMLWriter {
public:
    std::optional<std::string> write(const Value& root, std::string& error) {
        out_ =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n";
        if (root.isNull()) out_ += "<dict/>\n";
        else if (!value(root, 0)) {
            error = error_;
            return std::nullopt;
        }
        out_ += "</plist>\n";
        return std::move(out_);
    }

private:
    void indent(int depth) { out_.append(static_cast<std::size_t>(depth), '\t'); }

    // XML 1.0 has no form, not even a character reference, for control
    // characters but tab and line breaks, nor for U+FFFE and U+FFFF: such
    // text cannot be written so that a reader gets it back, and the write
    // fails rather than change it (section 2.2, Characters,
    // https://www.w3.org/TR/xml/#charsets).
    bool textOk(const std::string& text, const char* what) {
        if (text.find('\0') != std::string::npos) {
            error_ = std::string("a ") + what + " holds a NUL character";
            return false;
        }
        for (unsigned char c : text)
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                error_ = std::string("a ") + what + " holds a control character XML cannot carry";
                return false;
            }
        // Each is a well-formed sequence of its own, which the repair of bad
        // bytes keeps as it is and never makes: the text as given holds one
        // exactly when the text written does.
        for (const char* nonCharacter : {"\xEF\xBF\xBE", "\xEF\xBF\xBF"})
            if (text.find(nonCharacter) != std::string::npos) {
                error_ = std::string("a ") + what + " holds U+" + (nonCharacter[2] == '\xBE' ? "FFFE" : "FFFF") +
                         ", a character XML cannot carry";
                return false;
            }
        return true;
    }

    // Character data with "&" and "<" escaped (section 2.4, Character Data
    // and Markup, https://www.w3.org/TR/xml/#syntax), ">" too; a carriage
    // return as a character reference, as a reader turns a bare one into a
    // line feed (section 2.11, End-of-Line Handling,
    // https://www.w3.org/TR/xml/#sec-line-ends).
    void escaped(const std::string& text) {
        for (char c : validUTF8(text)) {
            switch (c) {
            case '&': out_ += "&amp;"; break;
            case '<': out_ += "&lt;"; break;
            case '>': out_ += "&gt;"; break;
            case '\r': out_ += "&#13;"; break;
            default: out_ += c;
            }
        }
    }

    // A container's start tag; where its items begin is answered.
    std::size_t open(int depth, const char* name) {
        indent(depth);
        out_ += '<';
        out_ += name;
        out_ += ">\n";
        return out_.size();
    }

    // Its end tag, or, when no item was written, one empty-element tag.
    void close(int depth, const char* name, std::size_t start) {
        if (out_.size() == start) {
            out_.resize(start - 2);
            out_ += "/>\n";
            return;
        }
        indent(depth);
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    void element(int depth, const char* name, const std::string& text) {
        indent(depth);
        out_ += '<';
        out_ += name;
        out_ += '>';
        out_ += text;
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    // The shortest text that reads back as the same double; the sign of a
    // zero is kept, and infinities and NaN are written as Apple's readers
    // spell them.
    static std::string realText(double d) {
        if (std::isnan(d)) return "nan";
        if (std::isinf(d)) return d > 0 ? "+infinity" : "-infinity";
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        std::string text(buf, r.ptr);
        if (text.find_first_of(".e") == std::string::npos) text += ".0";
        return text;
    }

    bool value(const Value& v, int depth) {
        switch (v.type()) {
        case Value::Type::Null: return true;
        case Value::Type::Bool:
            indent(depth);
            out_ += v.boolValue() ? "<true/>\n" : "<false/>\n";
            return true;
        case Value::Type::Integer: element(depth, "integer", v.stringValue()); return true;
        case Value::Type::Real: element(depth, "real", realText(v.doubleValue())); return true;
        case Value::Type::Date:
            element(depth, "date", isoDate(v.asDate()->timeIntervalSinceReferenceDate()));
            return true;
        case Value::Type::String: {
            if (!textOk(*v.asString(), "string")) return false;
            indent(depth);
            out_ += "<string>";
            escaped(*v.asString());
            out_ += "</string>\n";
            return true;
        }
        case Value::Type::Data: {
            // Base64 in lines of 68 characters, indented as the element.
            const std::string text = base64Encode(*v.asData());
            indent(depth);
            out_ += "<data>\n";
            for (std::size_t at = 0; at < text.size(); at += 68) {
                indent(depth);
                out_.append(text, at, 68);
                out_ += '\n';
            }
            indent(depth);
            out_ += "</data>\n";
            return true;
        }
        case Value::Type::Array: {
            const std::size_t start = open(depth, "array");
            for (const Value& item : *v.asArray())
                if (!value(item, depth + 1)) return false;
            close(depth, "array", start);
            return true;
        }
        case Value::Type::Dictionary: {
            const std::size_t start = open(depth, "dict");
            std::unordered_set<std::string> keys;
            for (const auto& [key, item] : *v.asDictionary()) {
                if (!textOk(key, "key")) return false;
                if (!keys.insert(validUTF8(key)).second) {
                    error_ = "two keys differ only in bytes that are not UTF-8";
                    return false;
                }
                if (item.isNull()) continue;
                indent(depth + 1);
                out_ += "<key>";
                escaped(key);
                out_ += "</key>\n";
                if (!value(item, depth + 1)) return false;
            }
            close(depth, "dict", start);
            return true;
        }
        }
        return true;
    }

    std::string out_;
    std::string error_;
};

}  // namespace

std::optional<std::string> writeXML(const Value& value, std::string& error) { return XMLWriter().write(value, error); }

}  // namespace base::plist
