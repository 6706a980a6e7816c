#pragma once
// A mail message as RFC 5322 text: its header fields, and its body as one
// text part or, with attachments, a multipart/mixed message of base64 parts.
#include <string>
#include <vector>

#include "platform/base/Value.h"

namespace net {

struct MailAttachment {
    base::Data data;
    std::string mimeType;
    std::string fileName;
};

// What a message holds.
struct MailDraft {
    std::string from;  // the sender; senderAddress() when empty
    std::vector<std::string> to, cc, bcc;
    std::string subject;
    std::string body;
    bool bodyIsHTML = false;
    std::vector<MailAttachment> attachments;
};

// The message as RFC 5322 text, dated date (seconds since 1970).
std::string writeMessage(const MailDraft& draft, double date);

// The user's address: $EMAIL, else the user's name at localhost.
std::string senderAddress();

// The text of an HTML body for a plain-text view: tags dropped, breaks kept.
std::string htmlToText(const std::string& html);

}  // namespace net
