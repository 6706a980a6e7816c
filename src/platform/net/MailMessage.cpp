#include "platform/net/MailMessage.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/base/Digest.h"
#include "platform/base/Strings.h"
#include "platform/net/MailHeaders.h"
#include "platform/net/MailParameters.h"

namespace net {
namespace {

// Line ends as CRLF.
// RFC 5322, 2.3 Body (lines end in CRLF): https://www.rfc-editor.org/rfc/rfc5322#section-2.3
std::string crlf(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Text that cannot go as 7bit: not ASCII, a NUL, or a line longer than 76.
// RFC 2045, 2.7 7bit Data: https://www.rfc-editor.org/rfc/rfc2045#section-2.7
bool needsEncoding(const std::string& text) {
    if (!isAscii(text) || text.find('\0') != std::string::npos) return true;
    std::size_t line = 0;
    for (char c : text) {
        if (c == '\n' || c == '\r') line = 0;
        else if (++line > 76) return true;
    }
    return false;
}

}  // namespace

std::string senderAddress() {
    if (const char* email = std::getenv("EMAIL"); email && *email) return oneLine(email);
    std::string user = "user";
    if (const char* u = std::getenv("USER"); u && *u) user = u;
    else if (auto* pw = ::getpwuid(::getuid())) user = pw->pw_name;
    return oneLine(user) + "@localhost";
}

std::string htmlToText(const std::string& html) {
    std::string out;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '<') {
            std::size_t end = html.find('>', i);
            if (end == std::string::npos) break;
            std::string tag = html.substr(i + 1, end - i - 1);
            tag = base::toLowerASCII(tag);
            if (tag.rfind("br", 0) == 0 || tag == "p" || tag == "/p" || tag.rfind("div", 0) == 0) out += '\n';
            i = end;
        } else if (html[i] == '&') {
            static const std::pair<const char*, const char*> entities[] = {
                {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
            bool matched = false;
            for (auto [e, r] : entities) {
                if (html.compare(i, std::strlen(e), e) == 0) {
                    out += r;
                    i += std::strlen(e) - 1;
                    matched = true;
                    break;
                }
            }
            if (!matched) out += '&';
        } else {
            out += html[i];
        }
    }
    return out;
}

// RFC 5322, 3.6 Field Definitions: https://www.rfc-editor.org/rfc/rfc5322#section-3.6
std::string writeMessage(const MailDraft& draft, double date) {
    std::string out;
    auto header = [&](const std::string& name, const std::string& value) { out += name + ": " + value + "\r\n"; };
    // RFC 5322, 3.6.1 The Origination Date Field and 3.6.2 Originator Fields
    header("Date", rfc5322Date(date));
    header("From", joinAddresses({draft.from.empty() ? senderAddress() : draft.from}, 4));
    // Only the addresses a header can carry: the same the mail program is
    // handed (see sendableAddresses), so that the copy kept says what was
    // sent. A message whose every recipient was left out says so with an
    // empty group (RFC 5322, 3.4: https://www.rfc-editor.org/rfc/rfc5322#section-3.4).
    const auto to = sendableAddresses(draft.to), cc = sendableAddresses(draft.cc), bcc = sendableAddresses(draft.bcc);
    if (!to.empty()) header("To", joinAddresses(to, 2));
    else if (cc.empty() && bcc.empty() && (!draft.to.empty() || !draft.cc.empty() || !draft.bcc.empty()))
        header("To", "undisclosed-recipients:;");
    if (!cc.empty()) header("Cc", joinAddresses(cc, 2));
    if (!bcc.empty()) header("Bcc", joinAddresses(bcc, 3));
    header("Subject", headerText(draft.subject, 7));
    // RFC 5322, 3.6.4 Identification Fields; RFC 2045, 4 MIME-Version Header Field
    header("Message-ID", "<" + base::uuidString() + "@tolvek>");
    header("X-Unsent", "1");
    header("MIME-Version", "1.0");

    // A text that goes as 7bit ends as it does: a line break after it would
    // be read as part of it.
    std::string type = std::string(draft.bodyIsHTML ? "text/html" : "text/plain") + "; charset=UTF-8";
    std::string bodyPart;
    // RFC 2045, 6 Content-Transfer-Encoding (6.2 7bit, 6.8 base64): https://www.rfc-editor.org/rfc/rfc2045#section-6
    if (needsEncoding(draft.body)) {
        bodyPart = "Content-Type: " + type + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                   base::base64Encode(crlf(draft.body), true) + "\r\n";
    } else {
        bodyPart = "Content-Type: " + type + "\r\nContent-Transfer-Encoding: 7bit\r\n\r\n" + crlf(draft.body);
    }
    if (draft.attachments.empty()) return out + bodyPart;

    // The line break that ends each part before a boundary belongs to the
    // boundary.
    // RFC 2046, 5.1 Multipart Media Type (boundary, preamble, parts): https://www.rfc-editor.org/rfc/rfc2046#section-5.1
    std::string boundary = "=_tolvek_" + base::uuidString();
    out += withParameters("Content-Type", {"multipart/mixed", "boundary=\"" + boundary + "\""}) + "\r\n";
    out += "This is a multi-part message in MIME format.\r\n";
    out += "--" + boundary + "\r\n" + bodyPart + (needsEncoding(draft.body) ? "" : "\r\n");
    for (const auto& a : draft.attachments) {
        // The file name: exactly in the disposition (RFC 2231 where it is
        // not plain), and as near as a quoted parameter allows in the type,
        // for readers that look there only (exactly too when that is long).
        std::vector<std::string> type = safeMimeType(a.mimeType);
        const std::string fallback = quotedName(a.fileName);
        if (fallback.size() <= 60) type.push_back("name=\"" + fallback + "\"");
        else
            for (auto& p : nameParameters("name", a.fileName)) type.push_back(std::move(p));
        // RFC 2183, 2 The Content-Disposition Header Field: https://www.rfc-editor.org/rfc/rfc2183#section-2
        std::vector<std::string> disposition{"attachment"};
        for (auto& p : nameParameters("filename", a.fileName)) disposition.push_back(std::move(p));
        out += "--" + boundary + "\r\n";
        out += withParameters("Content-Type", type);
        out += "Content-Transfer-Encoding: base64\r\n";
        out += withParameters("Content-Disposition", disposition);
        out += "\r\n" + base::base64Encode(a.data, true) + "\r\n";
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

}  // namespace net
