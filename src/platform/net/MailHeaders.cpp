#include "platform/net/MailHeaders.h"

#include <ctime>

#include "platform/base/Digest.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/base/Strings.h"
#include "platform/base/UTF8.h"

namespace net {

// RFC 5322, 2.2 Header Fields (a field body holds no CR or LF): https://www.rfc-editor.org/rfc/rfc5322#section-2.2
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

bool isAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// RFC 5322, 3.2.5 Miscellaneous Tokens (unstructured): https://www.rfc-editor.org/rfc/rfc5322#section-3.2.5
bool isPlainHeaderText(const std::string& text) {
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\t') || c >= 0x7F) return false;
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t'))
        return false;
    return text.find("=?") == std::string::npos;
}

// Text as RFC 2047 encoded words, one per line: each holds at least one
// whole character, so the encoding always advances.
// RFC 2047, 2 Syntax of encoded-words (at most 75 characters each): https://www.rfc-editor.org/rfc/rfc2047#section-2
std::string encodedWords(const std::string& clean) {
    std::string out;
    std::size_t i = 0;
    while (i < clean.size()) {
        std::size_t n = std::min<std::size_t>(42, clean.size() - i);
        // Do not split a character: back off over its continuation bytes.
        for (int back = 0; back < 3 && n > 1 && i + n < clean.size() && base::isUTF8ContinuationByte(clean[i + n]);
             ++back)
            --n;
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base::base64Encode(std::string_view(clean).substr(i, n)) + "?=";
        i += n;
    }
    return out;
}

namespace {

// Plain ASCII text folded at its blanks: a line break goes before a blank
// (which then starts the continuation line), so unfolding gives the text
// back. Nothing when a word is too long to fit on a line of its own.
// RFC 5322, 2.2.3 Long Header Fields (folding) and 2.1.1 Line Length Limits: https://www.rfc-editor.org/rfc/rfc5322#section-2.2.3
std::optional<std::string> foldedAtBlanks(const std::string& text, std::size_t used) {
    std::string out;
    std::size_t line = used;
    std::size_t i = 0;
    while (i < text.size()) {
        // One piece: the blanks before a word, and the word.
        std::size_t wordStart = text.find_first_not_of(' ', i);
        if (wordStart == std::string::npos) wordStart = text.size();
        std::size_t end = text.find(' ', wordStart);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(i, end - i);
        if (end - wordStart > kFoldAt - 2) return std::nullopt;
        if (line + piece.size() > kFoldAt && i > 0 && wordStart > i) {
            out += "\r\n";
            line = 0;
        }
        out += piece;
        line += piece.size();
        i = end;
    }
    return out;
}

// A display name as a phrase: as it is when it is made of words of ordinary
// characters, quoted when it holds specials (",", "<", "." ...), and as
// encoded words when it is not plain ASCII.
// RFC 5322, 3.2.5 (phrase), 3.2.3 (atom) and 3.2.4 (quoted-string); RFC 2047, 5 (3): https://www.rfc-editor.org/rfc/rfc5322#section-3.2.5
std::string phrase(const std::string& name) {
    static const std::string atext = "!#$%&'*+-/=?^_`{|}~ ";
    if (!isPlainHeaderText(name)) return encodedWords(name);
    bool atoms = true;
    for (char c : name)
        if (!base::isASCIIAlphanumeric(c) && atext.find(c) == std::string::npos) atoms = false;
    if (atoms && name.find("  ") == std::string::npos) return name;
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// One address as given ("a@b", "Name <a@b>", "\"Name, Jr.\" <a@b>") in the
// form a header carries: the name as a phrase, the address in angle
// brackets. Text of another shape goes as it is when it is ASCII, else as
// encoded words.
// RFC 5322, 3.4 Address Specification (name-addr, angle-addr): https://www.rfc-editor.org/rfc/rfc5322#section-3.4
std::string mailbox(const std::string& text) {
    std::string clean(base::trim(text, " \t"));
    const std::size_t open = clean.rfind('<');
    if (open != std::string::npos && !clean.empty() && clean.back() == '>' &&
        clean.find_first_of("<>\"", open + 1) == clean.size() - 1) {
        std::string address(base::trim(clean.substr(open + 1, clean.size() - open - 2), " \t"));
        std::string name(base::trim(clean.substr(0, open), " \t"));
        // A quoted name is unquoted first.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
            std::string inner;
            for (std::size_t i = 1; i + 1 < name.size(); ++i) {
                if (name[i] == '\\' && i + 2 < name.size()) ++i;
                inner += name[i];
            }
            name = inner;
        }
        if (!address.empty() && isAscii(address)) {
            if (name.empty()) return address;
            return phrase(name) + " <" + address + ">";
        }
    }
    return isAscii(clean) ? clean : encodedWords(clean);
}

}  // namespace

// Unstructured header text: plain text as it is, folded at blanks; other
// text (not ASCII, controls, blanks at an end, a word too long to fold, or
// what reads as an encoded word) as encoded words. Text that is not valid
// UTF-8 is repaired first (each bad byte becomes U+FFFD).
// RFC 5322, 3.2.5 (unstructured), or RFC 2047, 5 (1) where it cannot be: https://www.rfc-editor.org/rfc/rfc2047#section-5
std::string headerText(const std::string& text, std::size_t nameLength) {
    std::string clean = base::validUTF8(oneLine(text));
    if (isPlainHeaderText(clean))
        if (auto folded = foldedAtBlanks(clean, nameLength + 2)) return *folded;
    return encodedWords(clean);
}

// Addresses separated by commas, folded between addresses and, for an
// address too long for its line, between its name and its angle brackets.
// An address too long for any mail header line is left out (no mail
// system takes it).
bool isSendableAddress(const std::string& address) {
    const std::string clean = base::validUTF8(oneLine(address));
    return !base::trim(clean, " \t").empty() && clean.size() <= kLongestAddress;
}

std::vector<std::string> sendableAddresses(const std::vector<std::string>& list) {
    std::vector<std::string> out;
    for (const auto& a : list)
        if (isSendableAddress(a)) out.push_back(a);
    return out;
}

// RFC 5322, 3.4 (address-list) and 3.6.3 Destination Address Fields: https://www.rfc-editor.org/rfc/rfc5322#section-3.6.3
std::string joinAddresses(const std::vector<std::string>& list, std::size_t nameLength) {
    std::string out;
    std::size_t line = nameLength + 2;
    for (const auto& a : list) {
        if (!isSendableAddress(a)) continue;
        std::string piece = mailbox(base::validUTF8(oneLine(a)));
        const std::size_t firstBreak = piece.find('\n');
        const std::size_t firstLine = firstBreak == std::string::npos ? piece.size() : firstBreak - 1;
        // Room is kept for the comma that follows all but the last.
        if (!out.empty()) {
            out += ",";
            if (line + 2 + firstLine + 1 > kFoldAt) {
                out += "\r\n ";
                line = 1;
            } else {
                out += " ";
                line += 2;
            }
        }
        // A long address breaks before its angle brackets.
        const std::size_t angle = piece.rfind(" <");
        if (firstBreak == std::string::npos && line + piece.size() + 1 > kFoldAt && angle != std::string::npos &&
            angle > 0) {
            piece.replace(angle, 1, "\r\n ");
        }
        out += piece;
        std::size_t lastBreak = piece.rfind('\n');
        line = lastBreak == std::string::npos ? line + piece.size() : piece.size() - lastBreak - 1;
    }
    return out;
}

// A header of a value and parameters ("type; a=b; c=d"), folded before a
// parameter that would take its line past 78 characters.
// RFC 2045, 5.1 Syntax of the Content-Type Header Field: https://www.rfc-editor.org/rfc/rfc2045#section-5.1
std::string withParameters(const std::string& name, const std::vector<std::string>& items) {
    std::string out = name + ": " + items[0];
    std::size_t line = out.size();
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (line + 2 + items[i].size() > kFoldAt) {
            out += ";\r\n " + items[i];
            line = 1 + items[i].size();
        } else {
            out += "; " + items[i];
            line += 2 + items[i].size();
        }
    }
    return out + "\r\n";
}

std::vector<std::string> splitAddresses(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        std::string address = base::trim(current, base::kSpacesAndTabs);
        if (!address.empty()) out.push_back(std::move(address));
        current.clear();
    };
    for (char c : text) {
        if (c == ',' || c == ';' || c == '\n') flush();
        else current += c;
    }
    flush();
    return out;
}

// RFC 5322, 3.3 Date and Time Specification: https://www.rfc-editor.org/rfc/rfc5322#section-3.3
std::string rfc5322Date(double when) {
    std::time_t t = static_cast<std::time_t>(when);
    std::tm tm{};
    localtime_r(&t, &tm);
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    long offset = tm.tm_gmtoff / 60;
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    return base::format("%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[tm.tm_wday], tm.tm_mday, months[tm.tm_mon],
                        tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec, sign, offset / 60, offset % 60);
}

}  // namespace net
